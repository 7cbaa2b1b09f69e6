#pragma once
// The designer-authored settings assets of the gameplay, each loaded from "Settings/" + class name.
// Template and sprite references are resource paths.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/pools/pool_ids.h"
#include "game/settings/asset_json.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Orvane::Splotter {

struct WeaponData {
    std::string Id;
    std::string Template;  // the weapon object's template, carrying a Weapon
    Splotter::BulletId BulletId;
};
CORVID_CONFIG_JSON(WeaponData, Id, Template, BulletId)

struct WeaponsSettings final : Platform::SettingsAsset {
    std::vector<WeaponData> Weapons;
};
CORVID_CONFIG_JSON(WeaponsSettings, Weapons)

struct DivisionData {
    float DamageValueMin = 0.0f;
    float DamageValueMax = 0.0f;
    int Denominator = 1;
};
CORVID_CONFIG_JSON(DivisionData, DamageValueMin, DamageValueMax, Denominator)

struct DivisionSettings final : Platform::SettingsAsset {
    float MinElementValue = 0.0f;
    std::vector<DivisionData> DivisionsSettings;

    // The first entry covering the damage (bounds included); none is an error of the asset.
    const DivisionData& GetDataFor(float damage) const;
};
CORVID_CONFIG_JSON(DivisionSettings, MinElementValue, DivisionsSettings)

struct EnvironmentData {
    std::string Id;
    std::shared_ptr<Platform::Material> SkyboxMaterial;  // "_SkyTop", "_SkyBottom" colours
};
CORVID_CONFIG_JSON_WITH(EnvironmentData, ReadSkyboxMaterial, Id)

struct LevelsEnvironmentSettings final : Platform::SettingsAsset {
    std::vector<EnvironmentData> settings;
};
CORVID_CONFIG_JSON(LevelsEnvironmentSettings, settings)

enum class RotationDirection : int { Clockwise = 0, Counterclockwise = 1 };
CORVID_CONFIG_ENUM(RotationDirection, {RotationDirection::Clockwise, "Clockwise"},
                 {RotationDirection::Counterclockwise, "Counterclockwise"})

struct RotationSpeedChangeSettings {
    float Smoothing = 0.0f;          // turns a speed value into degrees per second
    float SpeedChangingTime = 0.0f;  // seconds of one speed change
    Platform::Curve RotationEasing;  // 0..1 progress to blend factor
};
CORVID_CONFIG_JSON_WITH(RotationSpeedChangeSettings, ReadRotationEasing, Smoothing, SpeedChangingTime)

struct SpeedData {
    std::string Mode;
    float Value = 0.0f;  // unsigned
};
CORVID_CONFIG_JSON(SpeedData, Mode, Value)

struct PatternStepData {
    float TurnsCount = 0.0f;
    std::string SpeedMode;
    Splotter::RotationDirection RotationDirection = Splotter::RotationDirection::Clockwise;
};
CORVID_CONFIG_JSON(PatternStepData, TurnsCount, SpeedMode, RotationDirection)

struct MovementPattern {
    std::string Id;
    std::vector<PatternStepData> PatternSteps;
};
CORVID_CONFIG_JSON(MovementPattern, Id, PatternSteps)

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
CORVID_CONFIG_JSON(ChartRotationSettings, RotationSpeedChangeSettings, speedSettings, movementPatterns)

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
CORVID_CONFIG_JSON(HitTargetAnimationSettings, elementResizingDuration, fillDuration, maxShiftAdditiveScale, elementPushDuration,
                   elementPushEase, minExplosionForce, maxExplosionForce, explosionRadius)

struct ColorsGenerationSettings final : Platform::SettingsAsset {
    float AnyColorChance = 0.2f;
};
CORVID_CONFIG_JSON(ColorsGenerationSettings, AnyColorChance)

// A picture of one colour in the tutorials: a PNG, or with none a shape the canvas draws itself
// (a ball when `round`), in `tint`.
struct TutorialImage {
    std::string image;        // PNG resource path; empty draws a plain shape
    glm::vec4 tint{1.0f};     // [r, g, b, a] or "#RRGGBB"
    bool round = true;
};
CORVID_CONFIG_JSON_WITH(TutorialImage, ReadTutorialImageTint, image, round)

struct TutorialSprite {
    std::string color;  // colour id
    TutorialImage sprite;
};
CORVID_CONFIG_JSON(TutorialSprite, color, sprite)

struct TutorialSettings final : Platform::SettingsAsset {
    std::vector<TutorialSprite> sprites;

    // The first entry's picture for that colour id; throws std::invalid_argument for a colour the
    // asset does not list (an error of the asset).
    const TutorialImage& GetSpriteFor(const std::string& color) const;
};
CORVID_CONFIG_JSON(TutorialSettings, sprites)

}  // namespace Orvane::Splotter
