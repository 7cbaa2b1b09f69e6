#pragma once
// The root of every level area: the level's target and ball colours, its environment, and the
// preparation that sets the level up before it is played.

#include <string>
#include <vector>

#include "game/completion/bullet_indicators.h"
#include "game/erased/erased_sectors.h"
#include "game/hits/bullets_colors.h"
#include "game/pools/effects.h"
#include "game/settings/gameplay_settings.h"
#include "game/target/hit_target.h"
#include "game/weapon/level_weapon_data.h"
#include "level/levels.h"
#include "tools/tools.h"

namespace Orvane::Splotter {

class BulletsSpawner;
class WeaponLoader;

class LevelView final : public Platform::Component, public Platform::InjectedByMethod<LevelView> {
public:
    std::vector<std::string> BallColors;  // authored: colour ids, in firing order
    std::string environmentSettingsId;    // authored: an Id of LevelsEnvironmentSettings
    Splotter::HitTarget* HitTarget = nullptr;
    Splotter::WeaponLoader* weaponLoader = nullptr;  // authored; none: the level has no weapon
    Splotter::LevelWeaponData LevelWeaponData;       // set by LoadLevel

    void Inject(LevelsEnvironmentSettings& environments, BulletsSpawner& bullets, EffectsSpawner& effects,
                ErasedSectorsSpawner& erasedSectors, BulletsIndicatorsSpawner& indicators, IBulletsColorProvider& colors);

    // Once per level preparation: the environment's sky; every pooled object of the last level back
    // to its pool; the ball-colour queue set up for this level; the player's weapon loaded. An
    // environment id without entry is an authoring error.
    void LoadLevel();

private:
    LevelsEnvironmentSettings* levelsEnvironmentSettings = nullptr;
    BulletsSpawner* bulletsSpawner = nullptr;
    EffectsSpawner* effectsSpawner = nullptr;
    ErasedSectorsSpawner* erasedSectorsSpawner = nullptr;
    BulletsIndicatorsSpawner* bulletsIndicatorsSpawner = nullptr;
    IBulletsColorProvider* bulletsColorProvider = nullptr;
};

// The first environment with that id; none is an error of the authored data.
const EnvironmentData& FindEnvironment(const LevelsEnvironmentSettings& environments, const std::string& id);

class ILevelViewProvider {
public:
    virtual ~ILevelViewProvider() = default;
    virtual LevelView* Level() const = 0;  // the current level's view, once found
    virtual void FindLevelView() = 0;
};

// Holds the view on the area the level parent has in place.
class LevelViewProvider final : public ILevelViewProvider {
public:
    explicit LevelViewProvider(IProvider<Levels::ILevelParent>& parents) : parents(parents) {}
    LevelView* Level() const override { return level; }
    // The current area's LevelView; none when no area is in place or it carries none.
    void FindLevelView() override;

private:
    IProvider<Levels::ILevelParent>& parents;
    LevelView* level = nullptr;
};

// After a level's area is in place: find its view and prepare it.
class PrepareLevelViewCommand final : public Corvid::Command {
public:
    explicit PrepareLevelViewCommand(ILevelViewProvider& views) : views(views) {}

protected:
    Platform::Task<> Execute() override;

private:
    ILevelViewProvider& views;
};

}  // namespace Orvane::Splotter
