#include "game/settings/gameplay_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

using Corvid::Configs::ReadMember;

namespace {

// Ordinal, ASCII letters only: ids and modes are authored in ASCII.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

const SpeedData& ChartRotationSettings::GetSpeedData(std::string_view mode) const {
    if (speedSettings.empty()) throw std::logic_error("ChartRotationSettings has no speed modes");
    for (auto& data : speedSettings)
        if (EqualsIgnoringCase(data.Mode, mode)) return data;
    return speedSettings.front();
}

const MovementPattern* ChartRotationSettings::GetMovementPattern(std::string_view patternId) const {
    for (auto& pattern : movementPatterns)
        if (EqualsIgnoringCase(pattern.Id, patternId)) return &pattern;
    for (auto& pattern : movementPatterns)
        if (EqualsIgnoringCase(pattern.Id, SplotterConstants::DefaultMovementPattern)) return &pattern;
    return nullptr;
}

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

void from_json(const nlohmann::json& j, WeaponData& data) {
    ReadMember(j, "Id", data.Id);
    ReadMember(j, "Template", data.Template);
    ReadMember(j, "BulletId", data.BulletId);
}

void from_json(const nlohmann::json& j, WeaponsSettings& settings) { ReadMember(j, "Weapons", settings.Weapons); }

void from_json(const nlohmann::json& j, DivisionData& data) {
    ReadMember(j, "DamageValueMin", data.DamageValueMin);
    ReadMember(j, "DamageValueMax", data.DamageValueMax);
    ReadMember(j, "Denominator", data.Denominator);
}

void from_json(const nlohmann::json& j, DivisionSettings& settings) {
    ReadMember(j, "MinElementValue", settings.MinElementValue);
    ReadMember(j, "DivisionsSettings", settings.DivisionsSettings);
}

void from_json(const nlohmann::json& j, EnvironmentData& data) {
    ReadMember(j, "Id", data.Id);
    AssetJson::ReadMaterial(j, "SkyboxMaterial", data.SkyboxMaterial);
}

void from_json(const nlohmann::json& j, LevelsEnvironmentSettings& settings) { ReadMember(j, "settings", settings.settings); }

void from_json(const nlohmann::json& j, RotationSpeedChangeSettings& settings) {
    ReadMember(j, "Smoothing", settings.Smoothing);
    ReadMember(j, "SpeedChangingTime", settings.SpeedChangingTime);
    AssetJson::ReadCurve(j, "RotationEasing", settings.RotationEasing);
}

void from_json(const nlohmann::json& j, SpeedData& data) {
    ReadMember(j, "Mode", data.Mode);
    ReadMember(j, "Value", data.Value);
}

void from_json(const nlohmann::json& j, PatternStepData& data) {
    ReadMember(j, "TurnsCount", data.TurnsCount);
    ReadMember(j, "SpeedMode", data.SpeedMode);
    ReadMember(j, "RotationDirection", data.RotationDirection);
}

void from_json(const nlohmann::json& j, MovementPattern& pattern) {
    ReadMember(j, "Id", pattern.Id);
    ReadMember(j, "PatternSteps", pattern.PatternSteps);
}

void from_json(const nlohmann::json& j, ChartRotationSettings& settings) {
    ReadMember(j, "RotationSpeedChangeSettings", settings.RotationSpeedChangeSettings);
    ReadMember(j, "speedSettings", settings.speedSettings);
    ReadMember(j, "movementPatterns", settings.movementPatterns);
}

void from_json(const nlohmann::json& j, HitTargetAnimationSettings& settings) {
    ReadMember(j, "elementResizingDuration", settings.elementResizingDuration);
    ReadMember(j, "fillDuration", settings.fillDuration);
    ReadMember(j, "maxShiftAdditiveScale", settings.maxShiftAdditiveScale);
    ReadMember(j, "elementPushDuration", settings.elementPushDuration);
    ReadMember(j, "elementPushEase", settings.elementPushEase);
    ReadMember(j, "minExplosionForce", settings.minExplosionForce);
    ReadMember(j, "maxExplosionForce", settings.maxExplosionForce);
    ReadMember(j, "explosionRadius", settings.explosionRadius);
}

void from_json(const nlohmann::json& j, ColorsGenerationSettings& settings) {
    ReadMember(j, "AnyColorChance", settings.AnyColorChance);
}

void from_json(const nlohmann::json& j, TutorialSprite& sprite) {
    ReadMember(j, "color", sprite.color);
    ReadMember(j, "sprite", sprite.sprite);
}

void from_json(const nlohmann::json& j, TutorialSettings& settings) { ReadMember(j, "sprites", settings.sprites); }

}  // namespace Orvane::Splotter
