#include "game/settings/gameplay_settings.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Orvane::Splotter {

const DivisionData& DivisionSettings::GetDataFor(float damage) const {
    for (auto& entry : DivisionsSettings)
        if (entry.DamageValueMin <= damage && damage <= entry.DamageValueMax) return entry;
    throw std::invalid_argument(fmt::format("No division entry covers damage {0}", damage));
}

const std::string& TutorialSettings::GetSpriteFor(const std::string& color) const {
    for (auto& entry : sprites)
        if (entry.color == color) return entry.sprite;
    throw std::invalid_argument("No tutorial sprite for colour " + color);
}

void ReadSkyboxMaterial(const nlohmann::json& j, EnvironmentData& data) {
    AssetJson::ReadMaterial(j, "SkyboxMaterial", data.SkyboxMaterial);
}

void ReadRotationEasing(const nlohmann::json& j, RotationSpeedChangeSettings& settings) {
    AssetJson::ReadCurve(j, "RotationEasing", settings.RotationEasing);
}

}  // namespace Orvane::Splotter
