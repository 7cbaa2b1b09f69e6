#include "game/config/splotter_config.h"

namespace Orvane::Splotter {
namespace {

// Maps keyed by an enumeration are objects whose member names are the enumeration's member names.
template <class E>
void ReadEnumMap(const nlohmann::json& j, std::string_view name, std::map<E, int>& map) {
    const auto* object = Json::Member(j, name);
    if (!object) return;
    if (!object->is_object()) throw std::invalid_argument(std::string(name) + " must be an object keyed by names");
    map.clear();
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (it->is_null()) continue;
        E key{};
        nlohmann::json(it.key()).get_to(key);
        map[key] = it->get<int>();
    }
}

}  // namespace

void from_json(const nlohmann::json& j, FeatureConfig& config) { ReadEnumMap(j, "LevelStartFeature", config.LevelStartFeature); }

void from_json(const nlohmann::json& j, ScoreConfig& config) { ReadEnumMap(j, "ScorePerHit", config.ScorePerHit); }

void from_json(const nlohmann::json& j, TutorialConfig& config) {
    Json::Read(j, "ShowTime", config.ShowTime);
    Json::Read(j, "HideTime", config.HideTime);
    Json::Read(j, "TimeOnScreen", config.TimeOnScreen);
}

void from_json(const nlohmann::json& j, LevelTutorial& tutorial) {
    Json::Read(j, "LevelNumber", tutorial.LevelNumber);
    Json::Read(j, "TipKey", tutorial.TipKey);
}

void from_json(const nlohmann::json& j, MixTutorial& tutorial) {
    Json::Read(j, "LevelNumber", tutorial.LevelNumber);
    Json::Read(j, "MainColor", tutorial.MainColor);
}

void from_json(const nlohmann::json& j, LevelTutorials& tutorials) {
    Json::Read(j, "Tutorials", tutorials.Tutorials);
    Json::Read(j, "MixTutorials", tutorials.MixTutorials);
}

}  // namespace Orvane::Splotter
