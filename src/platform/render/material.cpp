/*
 * Supplies the fallbacks for absent properties, opaque black and 0, and starts each constructed
 * material with a base colour and a smoothness of 0.3 in its own block.
 */
#include "platform/render/material.h"

namespace Platform {

glm::vec4 MaterialPropertyBlock::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it == colors.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
}

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

Material::Material(std::string name, glm::vec4 baseColor) : name(std::move(name)) {
    properties.SetColor(BaseColorProperty, baseColor);
    properties.SetFloat("_Smoothness", 0.3f);
}

}  // namespace Platform
