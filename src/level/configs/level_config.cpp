/*
 * Ties the level records to their JSON form and to the limits their values must keep. Macros in a
 * private namespace generate the mapping, and the public functions forward to it, so the header
 * needs only nlohmann's forward declarations. The CheckConfig overloads look at one record or list
 * at a time and report to the ConfigBounds they are given. What depends on several records
 * together, such as an order id that needs a config, is left to LevelBasedConfigs::Validate.
 */
#include "level/configs/level_config.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "configs/configs.h"

namespace Orvane::Levels {
namespace {

// The mapping as the config machinery writes it; the functions the header declares forward to it.
namespace Mapping {
// A new completion mode needs its pair here as well as in the enum: Validate searches the mode's
// name table and reports a mode it does not find as unknown.
CORVID_CONFIG_ENUM(LevelCompletionMode, {LevelCompletionMode::DestroyAllSectors, "DestroyAllSectors"},
                 {LevelCompletionMode::UseAllBullets, "UseAllBullets"},
                 {LevelCompletionMode::DiscolorAllSectors, "DiscolorAllSectors"},
                 {LevelCompletionMode::EraseAllSectors, "EraseAllSectors"})
CORVID_CONFIG_ENUM(LevelOrderType, {LevelOrderType::Tutorial, "Tutorial"}, {LevelOrderType::Main, "Main"},
                 {LevelOrderType::Randomized, "Randomized"}, {LevelOrderType::Looped, "Looped"})
CORVID_CONFIG_JSON(LevelOrder, LevelId, Type)
CORVID_CONFIG_JSON(LevelConfig, LevelId, AreaId, MovementPattern, LockAllMixesExceptEmpty, LevelCompletionMode,
                   GenerateAdditiveColors, DisableLevelColorsModification, AllowAnyColorGeneration, BallDamage)
CORVID_CONFIG_JSON(LevelsOrder, CyclingEnabled, CyclingStartNumber, RandomEnabled, RandomStartNumber, TutorialLevelsOrder,
                   MainLevelsOrder)
CORVID_CONFIG_JSON(LevelSettings, LevelEndDelay, LevelFailDelay, LevelCompleteDelay)
CORVID_CONFIG_JSON(ReviveConfig, Duration, RevivesPerAttempt, LevelsBetweenProposals)
}  // namespace Mapping

}  // namespace

// The pointer's type picks the overload, so each enumeration gets its own name table.
const std::vector<std::pair<LevelCompletionMode, const char*>>& CorvidEnumNames(LevelCompletionMode* e) { return Mapping::CorvidEnumNames(e); }
void from_json(const nlohmann::json& j, LevelCompletionMode& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelCompletionMode& value) { Mapping::to_json(j, value); }
const std::vector<std::pair<LevelOrderType, const char*>>& CorvidEnumNames(LevelOrderType* e) { return Mapping::CorvidEnumNames(e); }
void from_json(const nlohmann::json& j, LevelOrderType& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelOrderType& value) { Mapping::to_json(j, value); }

// nlohmann::json finds these by argument-dependent lookup, which searches the records' own
// namespace but not Mapping inside it. The Mapping:: qualifier keeps each forwarder from calling
// itself.
void from_json(const nlohmann::json& j, LevelOrder& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelOrder& value) { Mapping::to_json(j, value); }
void from_json(const nlohmann::json& j, LevelConfig& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelConfig& value) { Mapping::to_json(j, value); }
void from_json(const nlohmann::json& j, LevelsOrder& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelsOrder& value) { Mapping::to_json(j, value); }
void from_json(const nlohmann::json& j, LevelSettings& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const LevelSettings& value) { Mapping::to_json(j, value); }
void from_json(const nlohmann::json& j, ReviveConfig& value) { Mapping::from_json(j, value); }
void to_json(nlohmann::json& j, const ReviveConfig& value) { Mapping::to_json(j, value); }

// A damage of 0 would leave a matching sector as it is, shot after shot; above 1 it means no more
// than 1 (a destroy). Whether the division table covers it is the content check's.
void CheckConfig(const LevelConfig& c, Corvid::Configs::ConfigBounds& b) {
    // An unset damage is not checked, since the ball then keeps its own. A set one such as 0.01
    // lies below MinBallDamage, 0.05, and is out of range.
    if (c.BallDamage) b.Within("BallDamage", *c.BallDamage, MinBallDamage, MaxBallDamage);
}

// Whether the ids name configs is the whole set's check (LevelBasedConfigs::Validate).
void CheckConfig(const LevelsOrder& o, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    // Both start numbers are 1-based, hence the lower bound of 1. They are not compared with the
    // main list here: a start of 5 over three main levels is refused by
    // LevelOrderProvider::Compute when a number needs that rule.
    b.Within("CyclingStartNumber", o.CyclingStartNumber, 1, Limits::MaxCount);
    b.Within("RandomStartNumber", o.RandomStartNumber, 1, Limits::MaxCount);
    // No tutorial levels is a valid order: level 1 is then the first main level.
    b.Within("TutorialLevelsOrder.Count", o.TutorialLevelsOrder.size(), std::size_t{0}, std::size_t{Limits::MaxCount});
    // At least one main level is needed, because Compute repeats, picks or loops over this list
    // for every number past its end. The count below starts at 0, so an empty list is reported
    // here and not a second time.
    b.Require(!o.MainLevelsOrder.empty(), "MainLevelsOrder", "is empty");
    b.Within("MainLevelsOrder.Count", o.MainLevelsOrder.size(), std::size_t{0}, std::size_t{Limits::MaxCount});
}

void CheckConfig(const LevelSettings& s, Corvid::Configs::ConfigBounds& b) {
    // One cap, in seconds, serves all three delays; the lower bound of 0 is also their default.
    constexpr float most = Corvid::Configs::ConfigLimits::MaxDelaySeconds;
    b.Within("LevelEndDelay", s.LevelEndDelay, 0.0f, most);
    b.Within("LevelFailDelay", s.LevelFailDelay, 0.0f, most);
    b.Within("LevelCompleteDelay", s.LevelCompleteDelay, 0.0f, most);
}

void CheckConfig(const ReviveConfig& r, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    b.Within("Duration", r.Duration, 0.0f, 60.0f);  // a countdown the player reads, not a level-end delay
    // Both counts may be 0, their default, but not negative.
    b.Within("RevivesPerAttempt", r.RevivesPerAttempt, 0, 100);
    b.Within("LevelsBetweenProposals", r.LevelsBetweenProposals, 0, Limits::MaxLevelNumber);
}

// Ids and areas are checked against the whole set and the shipped areas (LevelBasedConfigs::Validate).
void CheckConfig(const LevelConfigList& configs, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    // A set without a single config is a fault, as no order entry could then find its level.
    b.Within("Count", configs.size(), std::size_t{1}, std::size_t{Limits::MaxCount});
    for (std::size_t i = 0; i < configs.size(); ++i) {
        // A null entry fails this check too, with the same message; testing the pointer first
        // keeps LevelId from being read through it. Indexes count from 0, so the third config is
        // named [2].
        b.Require(configs[i] && !configs[i]->LevelId.empty(), fmt::format("[{0}]", i), "has an empty LevelId");
        // The pointer is tested again because the check above reports a null entry without leaving
        // the loop.
        if (configs[i]) b.Nested(fmt::format("[{0}]", i), *configs[i]);
    }
}

void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config) {
    // Parsing goes into a fresh record that is assigned only at the end, so a throw leaves config
    // as it was. Records already held elsewhere are not overwritten, and the new one starts with
    // no Order.
    auto parsed = std::make_shared<LevelConfig>();
    j.get_to(*parsed);
    config = std::move(parsed);
}

}  // namespace Orvane::Levels
