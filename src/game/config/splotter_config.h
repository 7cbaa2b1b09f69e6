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
// Every feature needs its entry: the feature look-up of every level asks for it.
inline void CheckConfig(const FeatureConfig& f, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    for (auto& [feature, name] : Corvid::Configs::EnumTable<LevelFeature>()) {
        auto it = f.LevelStartFeature.find(feature);
        if (it == f.LevelStartFeature.end()) b.Fault(std::string("LevelStartFeature.") + name, "is missing");
        else b.Within(std::string("LevelStartFeature.") + name, it->second, 1, Limits::MaxLevelNumber);
    }
}

struct ScoreConfig {
    static constexpr int MaxBallBonus = 100;  // the gate refuses more: a typo must not flood the run score
    std::map<HitResult, int> ScorePerHit;     // a result without an entry scores 0
    int BallBonus = 5;                        // per ball left when the disc is gone; optional
};
CORVID_CONFIG_JSON(ScoreConfig, ScorePerHit, BallBonus)
inline void CheckConfig(const ScoreConfig& s, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    for (auto& [result, points] : s.ScorePerHit)
        b.Within("ScorePerHit." + Corvid::Configs::EnumToName(result), points, -Limits::MaxScore, Limits::MaxScore);
    b.Within("BallBonus", s.BallBonus, 0, ScoreConfig::MaxBallBonus);
}

// Seconds.
struct TutorialConfig {
    float ShowTime = 0.0f;      // fade-in
    float HideTime = 0.0f;      // fade-out
    float TimeOnScreen = 0.0f;  // fully shown
};
CORVID_CONFIG_JSON(TutorialConfig, ShowTime, HideTime, TimeOnScreen)
inline void CheckConfig(const TutorialConfig& t, Corvid::Configs::ConfigBounds& b) {
    constexpr float most = Corvid::Configs::ConfigLimits::MaxDelaySeconds;
    b.Within("ShowTime", t.ShowTime, 0.0f, most);
    b.Within("HideTime", t.HideTime, 0.0f, most);
    b.Within("TimeOnScreen", t.TimeOnScreen, 0.0f, most);
}

struct LevelTutorial {
    int LevelNumber = 0;
    std::string TipKey;  // localisation key of the tip
};
CORVID_CONFIG_JSON(LevelTutorial, LevelNumber, TipKey)
inline void CheckConfig(const LevelTutorial& t, Corvid::Configs::ConfigBounds& b) {
    b.Within("LevelNumber", t.LevelNumber, 1, Corvid::Configs::ConfigLimits::MaxLevelNumber);
    b.Require(!t.TipKey.empty(), "TipKey", "is empty");
}

struct MixTutorial {
    int LevelNumber = 0;
    std::string MainColor;  // colour id
};
CORVID_CONFIG_JSON(MixTutorial, LevelNumber, MainColor)
inline void CheckConfig(const MixTutorial& t, Corvid::Configs::ConfigBounds& b) {
    b.Within("LevelNumber", t.LevelNumber, 1, Corvid::Configs::ConfigLimits::MaxLevelNumber);
    b.Require(!t.MainColor.empty(), "MainColor", "is empty");
}

struct LevelTutorials {
    std::vector<LevelTutorial> Tutorials;
    std::vector<MixTutorial> MixTutorials;
};
CORVID_CONFIG_JSON(LevelTutorials, Tutorials, MixTutorials)
inline void CheckConfig(const LevelTutorials& t, Corvid::Configs::ConfigBounds& b) {
    b.Nested("Tutorials", t.Tutorials);
    b.Nested("MixTutorials", t.MixTutorials);
}

class SplotterConfig {
public:
    Splotter::FeatureConfig FeatureConfig;
    Splotter::ScoreConfig ScoreConfig;
    Splotter::TutorialConfig TutorialConfig;
    Splotter::LevelTutorials LevelTutorials;
};

}  // namespace Orvane::Splotter
