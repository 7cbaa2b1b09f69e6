#pragma once
// The level an event speaks of. A won level's number has already moved on when its end is heard
// (the win's first command advances it), so the routers remember the level they saw start and
// describe that one until the next start; before any start in this run, the current level.

#include <optional>
#include <string>

#include "level/levels.h"

namespace Orvane::Game::Analytics {

struct PlayedLevel {
    int Number = 0;
    std::string Name;         // the level config's LevelId; empty while no level is built
    bool Randomized = false;  // the order picked this level at random
};

PlayedLevel DescribeCurrentLevel(const Levels::ILevelProvider& levelProvider);

// Remembers the level in play; the owner calls Started() on every LevelStarted.
class PlayedLevelMemory {
public:
    explicit PlayedLevelMemory(const Levels::ILevelProvider& levelProvider) : levelProvider(levelProvider) {}

    const PlayedLevel& Started() { return *(inPlay = DescribeCurrentLevel(levelProvider)); }
    PlayedLevel Current() const { return inPlay ? *inPlay : DescribeCurrentLevel(levelProvider); }

private:
    const Levels::ILevelProvider& levelProvider;
    std::optional<PlayedLevel> inPlay;
};

}  // namespace Orvane::Game::Analytics
