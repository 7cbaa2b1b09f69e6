#include "game/settings/gameplay_settings.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Orvane::Splotter {

using Json::Read;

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
    Read(j, "Id", data.Id);
    Read(j, "Template", data.Template);
    Read(j, "BulletId", data.BulletId);
}

void from_json(const nlohmann::json& j, WeaponsSettings& settings) { Read(j, "Weapons", settings.Weapons); }

void from_json(const nlohmann::json& j, DivisionData& data) {
    Read(j, "DamageValueMin", data.DamageValueMin);
    Read(j, "DamageValueMax", data.DamageValueMax);
    Read(j, "Denominator", data.Denominator);
}

void from_json(const nlohmann::json& j, DivisionSettings& settings) {
    Read(j, "MinElementValue", settings.MinElementValue);
    Read(j, "DivisionsSettings", settings.DivisionsSettings);
}

void from_json(const nlohmann::json& j, EnvironmentData& data) {
    Read(j, "Id", data.Id);
    AssetJson::ReadMaterial(j, "SkyboxMaterial", data.SkyboxMaterial);
}

void from_json(const nlohmann::json& j, LevelsEnvironmentSettings& settings) { Read(j, "settings", settings.settings); }

void from_json(const nlohmann::json& j, RotationSpeedChangeSettings& settings) {
    Read(j, "Smoothing", settings.Smoothing);
    Read(j, "SpeedChangingTime", settings.SpeedChangingTime);
    AssetJson::ReadCurve(j, "RotationEasing", settings.RotationEasing);
}

void from_json(const nlohmann::json& j, SpeedData& data) {
    Read(j, "Mode", data.Mode);
    Read(j, "Value", data.Value);
}

void from_json(const nlohmann::json& j, PatternStepData& data) {
    Read(j, "TurnsCount", data.TurnsCount);
    Read(j, "SpeedMode", data.SpeedMode);
    Read(j, "RotationDirection", data.RotationDirection);
}

void from_json(const nlohmann::json& j, MovementPattern& pattern) {
    Read(j, "Id", pattern.Id);
    Read(j, "PatternSteps", pattern.PatternSteps);
}

void from_json(const nlohmann::json& j, ChartRotationSettings& settings) {
    Read(j, "RotationSpeedChangeSettings", settings.RotationSpeedChangeSettings);
    Read(j, "speedSettings", settings.speedSettings);
    Read(j, "movementPatterns", settings.movementPatterns);
}

void from_json(const nlohmann::json& j, HitTargetAnimationSettings& settings) {
    Read(j, "elementResizingDuration", settings.elementResizingDuration);
    Read(j, "fillDuration", settings.fillDuration);
    Read(j, "maxShiftAdditiveScale", settings.maxShiftAdditiveScale);
    Read(j, "elementPushDuration", settings.elementPushDuration);
    Read(j, "elementPushEase", settings.elementPushEase);
    Read(j, "minExplosionForce", settings.minExplosionForce);
    Read(j, "maxExplosionForce", settings.maxExplosionForce);
    Read(j, "explosionRadius", settings.explosionRadius);
}

void from_json(const nlohmann::json& j, ColorsGenerationSettings& settings) {
    Read(j, "AnyColorChance", settings.AnyColorChance);
}

void from_json(const nlohmann::json& j, TutorialSprite& sprite) {
    Read(j, "color", sprite.color);
    Read(j, "sprite", sprite.sprite);
}

void from_json(const nlohmann::json& j, TutorialSettings& settings) { Read(j, "sprites", settings.sprites); }

}  // namespace Orvane::Splotter
