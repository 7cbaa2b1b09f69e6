#pragma once
// The authorable physics component for templates: "Rigidbody" with "mass" and "useGravity";
// absent fields keep their defaults.

#include "platform/render/component_types.h"

namespace Platform {

ComponentType RigidbodyComponentType();

}  // namespace Platform
