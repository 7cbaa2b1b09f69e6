#pragma once
// A level: its 1-based number and the config it is played with. Built by the level builder, immutable.

#include <memory>

namespace Orvane::Levels {

struct LevelConfig;

struct Level {
    int LevelNumber = 0;
    std::shared_ptr<const LevelConfig> Config;
};

}  // namespace Orvane::Levels
