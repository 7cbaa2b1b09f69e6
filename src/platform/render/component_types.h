#pragma once
// The authorable drawing, canvas, camera and audio components by type name, each with a reader
// that adds it to an object and fills its fields from JSON, for the template registry that turns
// authored scenes into objects. Fields carry their names in code ("anchorMin": [0, 1],
// "color": [1, 1, 1, 1] or "#RRGGBB", "alignment": "TopLeft", "mesh": "Cube"); absent fields keep
// their defaults. Links to other objects (a toggle's check mark, camera targets) are set in code.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"

namespace Platform {

struct ComponentType {
    std::string_view name;
    std::function<Component&(GameObject&, const nlohmann::json&)> add;
};

const std::vector<ComponentType>& PresentationComponentTypes();

// Shared materials by name: the first request makes it with `color`, later ones share it.
std::shared_ptr<Material> SharedMaterial(const std::string& name, glm::vec4 color = glm::vec4(1.0f));

}  // namespace Platform
