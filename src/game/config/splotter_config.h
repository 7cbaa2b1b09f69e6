#pragma once
// What gameplay tunes per install or experiment, filled from the config keys "features", "score",
// "tutorial" and "tutorials_levels"; and the few ids the code itself knows.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "configs/configs.h"

namespace Orvane::Splotter {

struct SplotterConstants {
    static constexpr const char* DefaultWeaponId = "BallsWeapon";
    static constexpr const char* DefaultMovementPattern = "endless_default_clockwise";
    static constexpr const char* EmptyColor = "white";
    static constexpr const char* AnyColor = "any";
    static constexpr const char* HitElementLayer = "HitElement";
};

enum class HitResult : int { Destroy = 0, Divide = 1, Mix = 2, Push = 3, Fail = 4 };
CORVID_CONFIG_ENUM(HitResult, {HitResult::Destroy, "Destroy"}, {HitResult::Divide, "Divide"}, {HitResult::Mix, "Mix"},
                 {HitResult::Push, "Push"}, {HitResult::Fail, "Fail"})

enum class LevelFeature : int { Mix = 0 };
CORVID_CONFIG_ENUM(LevelFeature, {LevelFeature::Mix, "Mix"})

struct FeatureConfig {
    std::map<LevelFeature, int> LevelStartFeature;  // first level number where the feature works
};
CORVID_CONFIG_JSON(FeatureConfig, LevelStartFeature)

struct ScoreConfig {
    static constexpr int MaxBallBonus = 100;  // a config typo must not flood the run score
    std::map<HitResult, int> ScorePerHit;     // a result without an entry scores 0
    int BallBonus = 5;                        // per ball left when the disc is gone; optional
    int BoundedBallBonus() const { return BallBonus < 0 ? 0 : BallBonus > MaxBallBonus ? MaxBallBonus : BallBonus; }
};
CORVID_CONFIG_JSON(ScoreConfig, ScorePerHit, BallBonus)

// Seconds.
struct TutorialConfig {
    float ShowTime = 0.0f;      // fade-in
    float HideTime = 0.0f;      // fade-out
    float TimeOnScreen = 0.0f;  // fully shown
};
CORVID_CONFIG_JSON(TutorialConfig, ShowTime, HideTime, TimeOnScreen)

struct LevelTutorial {
    int LevelNumber = 0;
    std::string TipKey;  // localisation key of the tip
};
CORVID_CONFIG_JSON(LevelTutorial, LevelNumber, TipKey)

struct MixTutorial {
    int LevelNumber = 0;
    std::string MainColor;  // colour id
};
CORVID_CONFIG_JSON(MixTutorial, LevelNumber, MainColor)

struct LevelTutorials {
    std::vector<LevelTutorial> Tutorials;
    std::vector<MixTutorial> MixTutorials;
};
CORVID_CONFIG_JSON(LevelTutorials, Tutorials, MixTutorials)

class SplotterConfig {
public:
    Splotter::FeatureConfig FeatureConfig;
    Splotter::ScoreConfig ScoreConfig;
    Splotter::TutorialConfig TutorialConfig;
    Splotter::LevelTutorials LevelTutorials;
};

}  // namespace Orvane::Splotter
