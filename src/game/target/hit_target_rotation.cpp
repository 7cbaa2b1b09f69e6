#include "game/target/hit_target_rotation.h"

namespace Orvane::Splotter {

// Placeholder until the turning lands; the target only needs to start and stop it.
void HitTargetRotation::StartRotation() {}
void HitTargetRotation::StopRotation() {}

}  // namespace Orvane::Splotter
