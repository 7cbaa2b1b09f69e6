/*
 * Both questions are answered by scanning a config list in order for the current level number, so
 * among duplicate entries the earlier one wins.
 */
#include "game/tutorials/level_tutorial_provider.h"

namespace Orvane::Splotter {

bool LevelTutorialProvider::HasTutorialOnCurrentLevel(std::string& tipKey) const {
    const int number = levels.CurrentLevelNumber();
    for (const auto& tutorial : config.LevelTutorials.Tutorials) {
        if (tutorial.LevelNumber != number) continue;
        tipKey = tutorial.TipKey;
        return true;
    }
    return false;
}

bool LevelTutorialProvider::HasMixTutorialOnCurrentLevel(std::string& mainColor) const {
    const int number = levels.CurrentLevelNumber();
    for (const auto& tutorial : config.LevelTutorials.MixTutorials) {
        if (tutorial.LevelNumber != number) continue;
        mainColor = tutorial.MainColor;
        // Written only on a match, so the caller's string keeps its content when the answer is
        // false.
        return true;
    }
    return false;
}

}  // namespace Orvane::Splotter
