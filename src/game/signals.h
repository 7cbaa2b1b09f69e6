#pragma once
// The gameplay signals.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

// A ball arrived at the target.
struct BulletCollision {
    std::string BulletColor;  // colour id
    float Damage = 0.0f;
    std::optional<glm::vec3> Point;  // where the ball stopped; none: somewhere on the hit axis
};

// After every resolved hit, a miss included.
struct HitProcessed {
    HitResult result = HitResult::Fail;
};

// A ball left over once the disc was gone was spent for points.
struct BonusBallSpent {
    int Points = 0;  // this ball's
    int Count = 0;   // balls spent so far this level, this one included
};

}  // namespace Orvane::Splotter
