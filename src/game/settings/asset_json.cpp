/*
 * Turns JSON values into engine colours, materials and curves. Each function checks the outer
 * shape first and throws std::invalid_argument if it does not fit. ToMaterial reads its colours
 * through ToColor, so one malformed colour fails the whole material.
 */
#include "game/settings/asset_json.h"

#include <stdexcept>

namespace Orvane::Splotter::AssetJson {

glm::vec4 ToColor(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones leaves alpha at 1 when only three components are given.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < j.size(); ++i) c[static_cast<int>(i)] = j[i].get<float>();
        return c;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text.size() == 7 || text.size() == 9) {
            // All digits are checked beforehand, because std::stoi alone would read "1G" as 1 and
            // accept a sign.
            if (text[0] == '#' && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                glm::vec4 c(1.0f);
                // Pair i starts at 1 + 2i: "#FF8000" gives 1, 128/255 (about 0.502) and 0, and the
                // loop ends at i = 3, as 7 < 7 fails.
                for (size_t i = 0; 1 + i * 2 < text.size(); ++i)
                    c[static_cast<int>(i)] = static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
                return c;
            }
        }
    }
    throw std::invalid_argument("A colour is [r, g, b(, a)] or \"#RRGGBB(AA)\", got " + j.dump());
}

std::shared_ptr<Platform::Material> ToMaterial(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("A material is an object, got " + j.dump());
    std::string name = "Default";
    Corvid::Configs::ReadMember(j, "Name", name);
    auto material = std::make_shared<Platform::Material>(name);
    // An absent or null group simply adds no properties.
    if (const auto* colors = PresentMember(j, "Colors"))
        for (auto it = colors->begin(); it != colors->end(); ++it) material->SetColor(it.key(), ToColor(*it));
    if (const auto* floats = PresentMember(j, "Floats"))
        for (auto it = floats->begin(); it != floats->end(); ++it) material->Properties().SetFloat(it.key(), it->get<float>());
    return material;
}

Platform::Curve ToCurve(const nlohmann::json& j) {
    if (!j.is_array()) throw std::invalid_argument("A curve is [[time, value], ...], got " + j.dump());
    Platform::Curve curve;
    for (auto& key : j) {
        if (!key.is_array() || key.size() != 2) throw std::invalid_argument("A curve key is [time, value], got " + key.dump());
        curve.keys.push_back({key[0].get<float>(), key[1].get<float>()});
        // Only a step back in time is refused. Equal times pass, as in [[0, 0], [0.5, 0], [0.5,
        // 1]], and an empty array gives a curve without keys.
        if (curve.keys.size() > 1 && curve.keys[curve.keys.size() - 2].time > curve.keys.back().time)
            throw std::invalid_argument("Curve keys must be sorted by time");
    }
    return curve;
}

}  // namespace Orvane::Splotter::AssetJson
