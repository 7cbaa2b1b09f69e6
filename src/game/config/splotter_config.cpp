/*
 * Fills the tuning structs from JSON, one ReadMember call per field, with keys spelt exactly like
 * the members. A field without a call here keeps the value it already had, so a new one needs a
 * line in its struct's function.
 */
#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

void from_json(const nlohmann::json& j, FeatureConfig& config) {
    Corvid::Configs::ReadMember(j, "LevelStartFeature", config.LevelStartFeature);
}

void from_json(const nlohmann::json& j, ScoreConfig& config) { Corvid::Configs::ReadMember(j, "ScorePerHit", config.ScorePerHit); }

void from_json(const nlohmann::json& j, TutorialConfig& config) {
    Corvid::Configs::ReadMember(j, "ShowTime", config.ShowTime);
    Corvid::Configs::ReadMember(j, "HideTime", config.HideTime);
    Corvid::Configs::ReadMember(j, "TimeOnScreen", config.TimeOnScreen);
}

void from_json(const nlohmann::json& j, LevelTutorial& tutorial) {
    Corvid::Configs::ReadMember(j, "LevelNumber", tutorial.LevelNumber);
    Corvid::Configs::ReadMember(j, "TipKey", tutorial.TipKey);
}

void from_json(const nlohmann::json& j, MixTutorial& tutorial) {
    Corvid::Configs::ReadMember(j, "LevelNumber", tutorial.LevelNumber);
    Corvid::Configs::ReadMember(j, "MainColor", tutorial.MainColor);
}

// Both members are vectors, so their elements are read through the LevelTutorial and MixTutorial
// overloads above.
void from_json(const nlohmann::json& j, LevelTutorials& tutorials) {
    Corvid::Configs::ReadMember(j, "Tutorials", tutorials.Tutorials);
    Corvid::Configs::ReadMember(j, "MixTutorials", tutorials.MixTutorials);
}

}  // namespace Orvane::Splotter
