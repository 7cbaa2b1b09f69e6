#pragma once
// The target's turning (its speed modes, patterns and eased changes of speed and direction).

#include "platform/engine.h"

namespace Orvane::Splotter {

class HitTargetRotation final : public Platform::Component {
public:
    void StartRotation();
    void StopRotation();
};

}  // namespace Orvane::Splotter
