#pragma once
// `--level N` as the program binds it (direct_level_start.h has the commands that act on it).

#include <optional>

namespace Orvane::Splotter {

struct DirectLevelStart {
    std::optional<int> levelNumber;  // none: the game starts as usual
};

}  // namespace Orvane::Splotter
