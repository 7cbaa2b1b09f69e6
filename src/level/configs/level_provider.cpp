#include "level/configs/level_provider.h"

namespace Orvane::Levels {

void LevelProvider::MoveTo(int levelNumber) {
    currentLevel = levelBuilder.BuildLevel(levelNumber);
    currentLevelNumber = levelNumber;
    ScheduleSave();
}

LevelSave LevelProvider::Serialize() {
    LevelSave save;
    save.Level = currentLevelNumber;
    return save;
}

void LevelProvider::Deserialize(const LevelSave& save, Corvid::Saves::SaveTime) {
    currentLevelNumber = save.Level;
    currentLevel = levelBuilder.BuildLevel(save.Level);
}

}  // namespace Orvane::Levels
