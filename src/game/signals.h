#pragma once
// The gameplay signals.

#include <string>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

// A ball arrived at the target.
struct BulletCollision {
    std::string BulletColor;  // colour id
    float Damage = 0.0f;
};

// After every resolved hit, a miss included.
struct HitProcessed {
    HitResult result = HitResult::Fail;
};

}  // namespace Orvane::Splotter
