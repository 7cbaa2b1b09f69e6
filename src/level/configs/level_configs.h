#pragma once
// The level framework's config record and the services that turn a level number into a level
// (made in level_builder.h).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/configs/level_config.h"
#include "level/level.h"

namespace Corvid::Saves {
struct SaveModel;
}

namespace Orvane::Levels {

// Checks the level configs against the shipped areas; the report is for people, not for the flow.
class ILevelsValidator {
public:
    virtual ~ILevelsValidator() = default;
    virtual std::string Validate(const LevelConfigList& configs) = 0;
    virtual std::vector<std::string> KnownAreaIds() = 0;  // the areas a level config may name
};

// Filled from the config keys "levels_order", "levels_settings", "level_" (every key starting with
// it adds its array) and "revive_config". The set is checked as a whole once filled: a set that
// cannot be played is replaced by the built-in one (see Validate).
class LevelBasedConfigs final {
public:
    Levels::LevelsOrder LevelsOrder;
    Levels::LevelSettings LevelSettings;
    LevelConfigList LevelConfigs;
    Levels::ReviveConfig ReviveConfig;

    void Inject(ILevelsValidator& validator) { levelsValidator = &validator; }
    ILevelsValidator* LevelsValidator() const { return levelsValidator; }
    // Throws, naming the first faults, when the set cannot be played: an empty main order, an order
    // id without a config, a start number outside the main order, a config with an empty id, an area
    // that is not a shipped one, an unknown completion mode.
    void Validate() const;

private:
    ILevelsValidator* levelsValidator = nullptr;
};

class ILevelOrderProvider {
public:
    virtual ~ILevelOrderProvider() = default;
    virtual LevelOrder GetLevelOrderByNumber(int levelNumber) = 0;
};

class ILevelConfigProvider {
public:
    virtual ~ILevelConfigProvider() = default;
    virtual std::shared_ptr<LevelConfig> GetConfigFor(const std::string& levelId) = 0;
};

class ILevelBuilder {
public:
    virtual ~ILevelBuilder() = default;
    virtual Level BuildLevel(int levelNumber) = 0;
};

// The player's progress: the current level number (the one saved value) and the level built for it
// (LevelProvider in level_provider.h).
class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    virtual int CurrentLevelNumber() const = 0;
    virtual const std::optional<Level>& CurrentLevel() const = 0;  // empty until the save is applied
    virtual void MoveToNext() = 0;
    virtual void MoveTo(int levelNumber) = 0;
    virtual Level GetLevelByNumber(int levelNumber) = 0;  // builds without changing anything
};

// The level number a save holds; none when it holds no level record.
std::optional<int> SavedLevelNumber(const Corvid::Saves::SaveModel& save);

}  // namespace Orvane::Levels
