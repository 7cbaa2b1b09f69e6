#pragma once
// The player's progress: the current level number (the one saved value) and the level built for it.
//
// The saved number is kept whatever the configs say. When the configured levels cannot build it
// (an order entry naming a config that does not exist, an order the arithmetic cannot serve), the
// fault is logged once and the level is played from the built-in levels at that number, else the
// first level after it that can be built; the number itself stays, so the next save writes it back.

#include <optional>

#include "level/configs/built_in_levels.h"
#include "level/configs/level_configs.h"
#include "saves/saves.h"

namespace Orvane::Levels {

struct LevelSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "LevelSave";
    int Level = 1;  // the current level number
};
CORVID_SAVE_FIELDS(LevelSave, Level)
// Level numbers start at 1; the largest leaves room for every win a player could make.
inline constexpr int MaxLevelNumber = 1'000'000'000;
inline void CheckSave(LevelSave& save) { Corvid::Saves::ClampSaved("LevelSave.Level", save.Level, 1, MaxLevelNumber); }

class LevelProvider final : public ILevelProvider, public Corvid::Saves::SaveableComponent<LevelSave> {
public:
    // How many numbers after a saved one are tried before giving up: past its authored levels an
    // order only repeats them, and no authored order comes near this length.
    static constexpr int FallbackSearchLength = 256;

    LevelProvider(Corvid::Saves::SaveableDependencies& saves, ILevelBuilder& levelBuilder, IBuiltInLevels& builtInLevels)
        : SaveableComponent(saves), levelBuilder(levelBuilder), builtInLevels(builtInLevels) {}

    int CurrentLevelNumber() const override { return currentLevelNumber; }
    const std::optional<Level>& CurrentLevel() const override { return currentLevel; }
    // Builds the level first, so a number the order cannot serve changes nothing.
    void MoveTo(int levelNumber) override;
    void MoveToNext() override { MoveTo(Platform::SaturatingAdd(currentLevelNumber, 1, 1, MaxLevelNumber)); }
    Level GetLevelByNumber(int levelNumber) override { return levelBuilder.BuildLevel(levelNumber); }

    LevelSave Serialize() override;
    // Keeps the saved number; a level the configs cannot build falls back as described above.
    // Raises only when nothing at all can be built (the number is kept then too).
    void Deserialize(const LevelSave& save, Corvid::Saves::SaveTime lastSaveTime) override;

private:
    Level BuildSavedLevel(int levelNumber);

    ILevelBuilder& levelBuilder;
    IBuiltInLevels& builtInLevels;
    int currentLevelNumber = 0;
    std::optional<Level> currentLevel;
};

}  // namespace Orvane::Levels
