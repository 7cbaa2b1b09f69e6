/*
 * Copies the current level's details into a value that stays unchanged when the provider moves on.
 */
#include "game/analytics/played_level.h"

namespace Orvane::Game::Analytics {

PlayedLevel DescribeCurrentLevel(const Levels::ILevelProvider& levelProvider) {
    PlayedLevel level{.Number = levelProvider.CurrentLevelNumber()};
    const auto& current = levelProvider.CurrentLevel();
    // Without a level or its config, only Number is filled.
    if (current && current->Config) {
        level.Name = current->Config->LevelId;
        level.Randomized = current->Config->Order && current->Config->Order->Type == Levels::LevelOrderType::Randomized;
    }
    return level;
}

}  // namespace Orvane::Game::Analytics
