/*
 * Maps the gameplay config records to and from JSON and checks the values they hold. The config
 * macros produce the mapping inside unnamed namespaces, and thin functions in the namespace of the
 * types forward to it, which is where the JSON library looks for them by argument type. The
 * CheckConfig overloads work on a record that is already filled and report each problem to the
 * given bounds under the field's name.
 */
#include "game/config/splotter_config.h"

#include <nlohmann/json.hpp>

#include "configs/configs.h"

namespace Orvane::Splotter {
namespace {

// The mapping as the config machinery writes it; the functions the headers declare forward to it.
namespace ConfigMapping {
// The strings are the names used in the JSON, so changing one stops configs that hold the old name
// from being recognised.
CORVID_CONFIG_ENUM(HitResult, {HitResult::Destroy, "Destroy"}, {HitResult::Divide, "Divide"}, {HitResult::Mix, "Mix"},
                 {HitResult::Push, "Push"}, {HitResult::Fail, "Fail"})
CORVID_CONFIG_ENUM(LevelFeature, {LevelFeature::Mix, "Mix"})
}  // namespace ConfigMapping

}  // namespace

// These forwarders have external linkage, so other sources can link to what the header declares.
// The ConfigMapping qualifier is essential: an unqualified call would find the forwarder itself
// and recurse.
const std::vector<std::pair<HitResult, const char*>>& CorvidEnumNames(HitResult* e) { return ConfigMapping::CorvidEnumNames(e); }
void from_json(const nlohmann::json& j, HitResult& value) { ConfigMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const HitResult& value) { ConfigMapping::to_json(j, value); }
const std::vector<std::pair<LevelFeature, const char*>>& CorvidEnumNames(LevelFeature* e) { return ConfigMapping::CorvidEnumNames(e); }
void from_json(const nlohmann::json& j, LevelFeature& value) { ConfigMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelFeature& value) { ConfigMapping::to_json(j, value); }

// The records' members read after the enumerations' names are declared above, so a map keyed by an
// enumeration reads its keys by name.
namespace {
namespace RecordMapping {
// A member added to a record in the header needs adding to its list here as well, or the mapping
// passes it by.
CORVID_CONFIG_JSON(FeatureConfig, LevelStartFeature)
CORVID_CONFIG_JSON(ScoreConfig, ScorePerHit, BallBonus)
CORVID_CONFIG_JSON(TutorialConfig, ShowTime, HideTime, TimeOnScreen)
CORVID_CONFIG_JSON(LevelTutorial, LevelNumber, TipKey)
CORVID_CONFIG_JSON(MixTutorial, LevelNumber, MainColor)
CORVID_CONFIG_JSON(LevelTutorials, Tutorials, MixTutorials)
}  // namespace RecordMapping
}  // namespace

void from_json(const nlohmann::json& j, FeatureConfig& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const FeatureConfig& value) { RecordMapping::to_json(j, value); }
void from_json(const nlohmann::json& j, ScoreConfig& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const ScoreConfig& value) { RecordMapping::to_json(j, value); }
void from_json(const nlohmann::json& j, TutorialConfig& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const TutorialConfig& value) { RecordMapping::to_json(j, value); }
void from_json(const nlohmann::json& j, LevelTutorial& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelTutorial& value) { RecordMapping::to_json(j, value); }
void from_json(const nlohmann::json& j, MixTutorial& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const MixTutorial& value) { RecordMapping::to_json(j, value); }
void from_json(const nlohmann::json& j, LevelTutorials& value) { RecordMapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelTutorials& value) { RecordMapping::to_json(j, value); }

void CheckConfig(const FeatureConfig& f, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    // Walks the table of features, not the map, because only that shows what the map lacks: an
    // empty map is reported as LevelStartFeature.Mix missing.
    for (auto& [feature, name] : Corvid::Configs::EnumTable<LevelFeature>()) {
        auto it = f.LevelStartFeature.find(feature);
        if (it == f.LevelStartFeature.end()) b.Fault(std::string("LevelStartFeature.") + name, "is missing");
        else b.Within(std::string("LevelStartFeature.") + name, it->second, 1, Limits::MaxLevelNumber);
    }
}

void CheckConfig(const ScoreConfig& s, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    // Only the entries present are checked, as a result may be left out. Points may be negative,
    // so a hit can cost score.
    for (auto& [result, points] : s.ScorePerHit)
        b.Within("ScorePerHit." + Corvid::Configs::EnumToName(result), points, -Limits::MaxScore, Limits::MaxScore);
    // Unlike the points for a hit, the bonus may not go below 0.
    b.Within("BallBonus", s.BallBonus, 0, ScoreConfig::MaxBallBonus);
}

void CheckConfig(const TutorialConfig& t, Corvid::Configs::ConfigBounds& b) {
    // Held as a float so that each call below gets its value and both bounds in one type.
    constexpr float most = Corvid::Configs::ConfigLimits::MaxDelaySeconds;
    b.Within("ShowTime", t.ShowTime, 0.0f, most);
    b.Within("HideTime", t.HideTime, 0.0f, most);
    b.Within("TimeOnScreen", t.TimeOnScreen, 0.0f, most);
}

void CheckConfig(const LevelTutorial& t, Corvid::Configs::ConfigBounds& b) {
    // The record's default of 0 lies outside the range, so a number that was never set is
    // reported.
    b.Within("LevelNumber", t.LevelNumber, 1, Corvid::Configs::ConfigLimits::MaxLevelNumber);
    b.Require(!t.TipKey.empty(), "TipKey", "is empty");
}

void CheckConfig(const MixTutorial& t, Corvid::Configs::ConfigBounds& b) {
    b.Within("LevelNumber", t.LevelNumber, 1, Corvid::Configs::ConfigLimits::MaxLevelNumber);
    // Only emptiness is tested; this function has no palette to look the colour up in.
    b.Require(!t.MainColor.empty(), "MainColor", "is empty");
}

void CheckConfig(const LevelTutorials& t, Corvid::Configs::ConfigBounds& b) {
    // The rules for a single entry stand in the two overloads above; this record just passes its
    // lists on under their names.
    b.Nested("Tutorials", t.Tutorials);
    b.Nested("MixTutorials", t.MixTutorials);
}

}  // namespace Orvane::Splotter
