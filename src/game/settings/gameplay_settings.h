#pragma once
// The designer-authored settings assets of the gameplay, each loaded from "Settings/" + class name.
// Template and sprite references are resource paths.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/pools/pool_ids.h"
#include "game/settings/asset_json.h"
#include "platform/di/resource_settings.h"
#include "platform/tween/ease.h"

namespace Orvane::Splotter {

struct WeaponData {
    std::string Id;
    std::string Template;  // the weapon object's template, carrying a Weapon
    Splotter::BulletId BulletId;
};

struct WeaponsSettings final : Platform::SettingsAsset {
    std::vector<WeaponData> Weapons;
};

struct DivisionData {
    float DamageValueMin = 0.0f;
    float DamageValueMax = 0.0f;
    int Denominator = 1;
};

struct DivisionSettings final : Platform::SettingsAsset {
    float MinElementValue = 0.0f;
    std::vector<DivisionData> DivisionsSettings;

    // The first entry covering the damage (bounds included); none is an error of the asset.
    const DivisionData& GetDataFor(float damage) const;
};

struct EnvironmentData {
    std::string Id;
    std::shared_ptr<Platform::Material> SkyboxMaterial;  // "_SkyTop", "_SkyBottom" colours
};

struct LevelsEnvironmentSettings final : Platform::SettingsAsset {
    std::vector<EnvironmentData> settings;
};

enum class RotationDirection : int { Clockwise = 0, Counterclockwise = 1 };
CORVID_CONFIG_ENUM(RotationDirection, {RotationDirection::Clockwise, "Clockwise"},
                 {RotationDirection::Counterclockwise, "Counterclockwise"})

struct RotationSpeedChangeSettings {
    float Smoothing = 0.0f;          // turns a speed value into degrees per second
    float SpeedChangingTime = 0.0f;  // seconds of one speed change
    Platform::Curve RotationEasing;  // 0..1 progress to blend factor
};

struct SpeedData {
    std::string Mode;
    float Value = 0.0f;  // unsigned
};

struct PatternStepData {
    float TurnsCount = 0.0f;
    std::string SpeedMode;
    Splotter::RotationDirection RotationDirection = Splotter::RotationDirection::Clockwise;
};

struct MovementPattern {
    std::string Id;
    std::vector<PatternStepData> PatternSteps;
};

struct ChartRotationSettings final : Platform::SettingsAsset {
    Splotter::RotationSpeedChangeSettings RotationSpeedChangeSettings;
    std::vector<SpeedData> speedSettings;
    std::vector<MovementPattern> movementPatterns;

    // The first mode equal to `mode` ignoring case, else the first mode; no modes is an error of the
    // asset (std::logic_error).
    const SpeedData& GetSpeedData(std::string_view mode) const;
    // The first pattern whose id equals `patternId` ignoring case, else the default pattern, else none.
    const MovementPattern* GetMovementPattern(std::string_view patternId) const;
};

struct HitTargetAnimationSettings final : Platform::SettingsAsset {
    float elementResizingDuration = 0.0f;
    float fillDuration = 0.0f;
    float maxShiftAdditiveScale = 0.0f;
    float elementPushDuration = 0.0f;
    Platform::Ease elementPushEase = Platform::Ease::Linear;  // by name, e.g. "OutBack"
    float minExplosionForce = 0.0f;
    float maxExplosionForce = 0.0f;
    float explosionRadius = 0.0f;
};

struct ColorsGenerationSettings final : Platform::SettingsAsset {
    float AnyColorChance = 0.2f;
};

struct TutorialSprite {
    std::string color;   // colour id
    std::string sprite;  // image resource
};

struct TutorialSettings final : Platform::SettingsAsset {
    std::vector<TutorialSprite> sprites;

    const std::string& GetSpriteFor(const std::string& color) const;  // none is an error of the asset
};

void from_json(const nlohmann::json& j, WeaponData& data);
void from_json(const nlohmann::json& j, WeaponsSettings& settings);
void from_json(const nlohmann::json& j, DivisionData& data);
void from_json(const nlohmann::json& j, DivisionSettings& settings);
void from_json(const nlohmann::json& j, EnvironmentData& data);
void from_json(const nlohmann::json& j, LevelsEnvironmentSettings& settings);
void from_json(const nlohmann::json& j, RotationSpeedChangeSettings& settings);
void from_json(const nlohmann::json& j, SpeedData& data);
void from_json(const nlohmann::json& j, PatternStepData& data);
void from_json(const nlohmann::json& j, MovementPattern& pattern);
void from_json(const nlohmann::json& j, ChartRotationSettings& settings);
void from_json(const nlohmann::json& j, HitTargetAnimationSettings& settings);
void from_json(const nlohmann::json& j, ColorsGenerationSettings& settings);
void from_json(const nlohmann::json& j, TutorialSprite& sprite);
void from_json(const nlohmann::json& j, TutorialSettings& settings);

}  // namespace Orvane::Splotter
