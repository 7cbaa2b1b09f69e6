/*
 * Answers the look-ups the gameplay makes in its loaded settings and reads the JSON fields that
 * need a special reader. The look-ups walk a list in asset order and return the first match by
 * reference or pointer into the asset, so a result lasts only as long as that list stays
 * unchanged. They differ in what a miss does: fall back, return null or throw.
 */
#include "game/settings/gameplay_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

namespace {

// Ordinal, ASCII letters only: ids and modes are authored in ASCII.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

const SpeedData& ChartRotationSettings::GetSpeedData(std::string_view mode) const {
    if (speedSettings.empty()) throw std::logic_error("ChartRotationSettings has no speed modes");
    // An unknown mode gets the first entry, so the order of the list matters.
    for (auto& data : speedSettings)
        if (EqualsIgnoringCase(data.Mode, mode)) return data;
    return speedSettings.front();
}

const MovementPattern* ChartRotationSettings::GetMovementPattern(std::string_view patternId) const {
    for (auto& pattern : movementPatterns)
        if (EqualsIgnoringCase(pattern.Id, patternId)) return &pattern;
    // The default is searched only after the whole list has failed, so a default listed early
    // can't hide the wanted id.
    for (auto& pattern : movementPatterns)
        if (EqualsIgnoringCase(pattern.Id, SplotterConstants::DefaultMovementPattern)) return &pattern;
    return nullptr;
}

// With entries 0 to 0.5 and 0.5 to 1, a damage of 0.5 gets the first one.
const DivisionData& DivisionSettings::GetDataFor(float damage) const {
    for (auto& entry : DivisionsSettings)
        if (entry.DamageValueMin <= damage && damage <= entry.DamageValueMax) return entry;
    throw std::invalid_argument(fmt::format("No division entry covers damage {0}", damage));
}

const TutorialImage& TutorialSettings::GetSpriteFor(const std::string& color) const {
    for (auto& entry : sprites)
        if (entry.color == color) return entry.sprite;
    throw std::invalid_argument("No tutorial sprite for colour " + color);
}

void ReadTutorialImageTint(const nlohmann::json& j, TutorialImage& image) {
    AssetJson::ReadColor(j, "tint", image.tint);
}

void ReadSkyboxMaterial(const nlohmann::json& j, EnvironmentData& data) {
    AssetJson::ReadMaterial(j, "SkyboxMaterial", data.SkyboxMaterial);
}

void ReadRotationEasing(const nlohmann::json& j, RotationSpeedChangeSettings& settings) {
    AssetJson::ReadCurve(j, "RotationEasing", settings.RotationEasing);
}

}  // namespace Orvane::Splotter
