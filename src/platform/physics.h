#pragma once
// Physics: rigid bodies that move their objects (gravity, velocities, centre of mass, explosion
// forces), the per-engine world that steps them on a fixed substep, and ray casts against them.

#include "platform/physics/component_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
