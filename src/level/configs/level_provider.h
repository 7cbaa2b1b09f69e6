#pragma once
// The player's progress: the current level number (the one saved value) and the level built for it.

#include <optional>

#include "level/configs/level_configs.h"
#include "saves/saves.h"

namespace Orvane::Levels {

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    virtual int CurrentLevelNumber() const = 0;
    virtual const std::optional<Level>& CurrentLevel() const = 0;  // empty until the save is applied
    virtual void MoveToNext() = 0;
    virtual void MoveTo(int levelNumber) = 0;
    virtual Level GetLevelByNumber(int levelNumber) = 0;  // builds without changing anything
};

struct LevelSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "LevelSave";
    int Level = 1;  // the current level number
};
CORVID_SAVE_FIELDS(LevelSave, Level)

class LevelProvider final : public ILevelProvider, public Corvid::Saves::SaveableComponent<LevelSave> {
public:
    LevelProvider(Corvid::Saves::SaveableDependencies& saves, ILevelBuilder& levelBuilder)
        : SaveableComponent(saves), levelBuilder(levelBuilder) {}

    int CurrentLevelNumber() const override { return currentLevelNumber; }
    const std::optional<Level>& CurrentLevel() const override { return currentLevel; }
    // Builds the level first, so a number the order cannot serve changes nothing.
    void MoveTo(int levelNumber) override;
    void MoveToNext() override { MoveTo(currentLevelNumber + 1); }
    Level GetLevelByNumber(int levelNumber) override { return levelBuilder.BuildLevel(levelNumber); }

    LevelSave Serialize() override;
    void Deserialize(const LevelSave& save, Corvid::Saves::SaveTime lastSaveTime) override;

private:
    ILevelBuilder& levelBuilder;
    int currentLevelNumber = 0;
    std::optional<Level> currentLevel;
};

}  // namespace Orvane::Levels
