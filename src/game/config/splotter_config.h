#pragma once
// What gameplay tunes per install or experiment, filled from the config keys "features", "score",
// "tutorial" and "tutorials_levels"; and the few ids the code itself knows. Each record's JSON
// mapping and its bounds are declared beside it and written out in splotter_config.cpp, so that
// readers of the records need no config machinery.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/hits/hit_result.h"

namespace Corvid::Configs {
class ConfigBounds;
}

namespace Orvane::Splotter {

struct SplotterConstants {
    static constexpr const char* DefaultWeaponId = "BallsWeapon";
    static constexpr const char* DefaultMovementPattern = "endless_default_clockwise";
    static constexpr const char* EmptyColor = "white";
    static constexpr const char* AnyColor = "any";
    static constexpr const char* HitElementLayer = "HitElement";
};

enum class LevelFeature : int { Mix = 0 };
const std::vector<std::pair<LevelFeature, const char*>>& CorvidEnumNames(LevelFeature*);  // by name in JSON
void from_json(const nlohmann::json& j, LevelFeature& value);
void to_json(nlohmann::json& j, const LevelFeature& value);

struct FeatureConfig {
    std::map<LevelFeature, int> LevelStartFeature;  // first level number where the feature works
};
void from_json(const nlohmann::json& j, FeatureConfig& value);
void to_json(nlohmann::json& j, const FeatureConfig& value);
// Every feature needs its entry: the feature look-up of every level asks for it.
void CheckConfig(const FeatureConfig& value, Corvid::Configs::ConfigBounds& b);

struct ScoreConfig {
    static constexpr int MaxBallBonus = 100;  // the gate refuses more: a typo must not flood the run score
    std::map<HitResult, int> ScorePerHit;     // a result without an entry scores 0
    int BallBonus = 5;                        // per ball left when the disc is gone; optional
};
void from_json(const nlohmann::json& j, ScoreConfig& value);
void to_json(nlohmann::json& j, const ScoreConfig& value);
void CheckConfig(const ScoreConfig& value, Corvid::Configs::ConfigBounds& b);

// Seconds.
struct TutorialConfig {
    float ShowTime = 0.0f;      // fade-in
    float HideTime = 0.0f;      // fade-out
    float TimeOnScreen = 0.0f;  // fully shown
};
void from_json(const nlohmann::json& j, TutorialConfig& value);
void to_json(nlohmann::json& j, const TutorialConfig& value);
void CheckConfig(const TutorialConfig& value, Corvid::Configs::ConfigBounds& b);

struct LevelTutorial {
    int LevelNumber = 0;
    std::string TipKey;  // localisation key of the tip
};
void from_json(const nlohmann::json& j, LevelTutorial& value);
void to_json(nlohmann::json& j, const LevelTutorial& value);
void CheckConfig(const LevelTutorial& value, Corvid::Configs::ConfigBounds& b);

struct MixTutorial {
    int LevelNumber = 0;
    std::string MainColor;  // colour id
};
void from_json(const nlohmann::json& j, MixTutorial& value);
void to_json(nlohmann::json& j, const MixTutorial& value);
void CheckConfig(const MixTutorial& value, Corvid::Configs::ConfigBounds& b);

struct LevelTutorials {
    std::vector<LevelTutorial> Tutorials;
    std::vector<MixTutorial> MixTutorials;
};
void from_json(const nlohmann::json& j, LevelTutorials& value);
void to_json(nlohmann::json& j, const LevelTutorials& value);
void CheckConfig(const LevelTutorials& value, Corvid::Configs::ConfigBounds& b);

class SplotterConfig {
public:
    Splotter::FeatureConfig FeatureConfig;
    Splotter::ScoreConfig ScoreConfig;
    Splotter::TutorialConfig TutorialConfig;
    Splotter::LevelTutorials LevelTutorials;
};

}  // namespace Orvane::Splotter
