#pragma once
// JSON forms of the engine values that settings assets carry: colours, shared materials and curves.
//
//   colour:   [r, g, b, a] with 0..1 floats (a optional), or "#RRGGBB" / "#RRGGBBAA"
//   material: {"Name": "SectorLit", "Colors": {"_BaseColor": [1, 1, 1]}, "Floats": {"_Smoothness": 0.4}}
//   curve:    [[time, value], ...] sorted by time

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

#include "configs/configs.h"
#include "platform/render.h"

namespace Orvane::Splotter::AssetJson {

// The member `name` (exact name first, then ignoring case), or none when it is absent or null.
inline const nlohmann::json* PresentMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto* member = Corvid::Configs::FindMember(object, name);
    return member && !member->is_null() ? member : nullptr;
}

glm::vec4 ToColor(const nlohmann::json& j);
std::shared_ptr<Platform::Material> ToMaterial(const nlohmann::json& j);
Platform::Curve ToCurve(const nlohmann::json& j);

inline void ReadColor(const nlohmann::json& object, std::string_view name, glm::vec4& color) {
    if (const auto* value = PresentMember(object, name)) color = ToColor(*value);
}
inline void ReadMaterial(const nlohmann::json& object, std::string_view name, std::shared_ptr<Platform::Material>& material) {
    if (const auto* value = PresentMember(object, name)) material = ToMaterial(*value);
}
inline void ReadCurve(const nlohmann::json& object, std::string_view name, Platform::Curve& curve) {
    if (const auto* value = PresentMember(object, name)) curve = ToCurve(*value);
}

}  // namespace Orvane::Splotter::AssetJson
