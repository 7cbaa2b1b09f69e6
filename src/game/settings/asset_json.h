#pragma once
// JSON forms of the engine values that settings assets carry: colours, shared materials and curves.
//
//   colour:   [r, g, b, a] with 0..1 floats (a optional), or "#RRGGBB" / "#RRGGBBAA"
//   material: {"Name": "SectorLit", "Colors": {"_BaseColor": [1, 1, 1]}, "Floats": {"_Smoothness": 0.4}}
//   curve:    [[time, value], ...] sorted by time

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

#include "level/tools/json_fields.h"
#include "platform/render/curves.h"
#include "platform/render/material.h"

namespace Orvane::Splotter::AssetJson {

glm::vec4 ToColor(const nlohmann::json& j);
std::shared_ptr<Platform::Material> ToMaterial(const nlohmann::json& j);
Platform::Curve ToCurve(const nlohmann::json& j);

inline void ReadColor(const nlohmann::json& object, std::string_view name, glm::vec4& color) {
    if (const auto* value = Json::Member(object, name)) color = ToColor(*value);
}
inline void ReadMaterial(const nlohmann::json& object, std::string_view name, std::shared_ptr<Platform::Material>& material) {
    if (const auto* value = Json::Member(object, name)) material = ToMaterial(*value);
}
inline void ReadCurve(const nlohmann::json& object, std::string_view name, Platform::Curve& curve) {
    if (const auto* value = Json::Member(object, name)) curve = ToCurve(*value);
}

}  // namespace Orvane::Splotter::AssetJson
