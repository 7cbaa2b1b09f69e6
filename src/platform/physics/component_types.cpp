/*
 * Pairs the name "Rigidbody" with a function that adds the component and applies the fields its
 * JSON holds.
 */
#include "platform/physics/component_types.h"

#include <nlohmann/json.hpp>

#include "platform/physics/rigidbody.h"

namespace Platform {

ComponentType RigidbodyComponentType() {
    return {"Rigidbody", [](GameObject& object, const nlohmann::json& j) -> Component& {
                auto& body = object.AddComponent<Rigidbody>();
                // A value of the wrong JSON type throws, after the component was added.
                if (auto it = j.find("mass"); it != j.end()) body.SetMass(it->get<float>());
                if (auto it = j.find("useGravity"); it != j.end()) body.SetUseGravity(it->get<bool>());
                return body;
            }};
}

}  // namespace Platform
