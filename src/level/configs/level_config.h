#pragma once
// The level records as designers and the remote config write them: one config per playable level,
// the order in which they are played, and the delays at the end of a level.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs/configs.h"

namespace Orvane::Levels {

// How a level is won (the gameplay reads it; it lives here because the level config carries it).
enum class LevelCompletionMode : int {
    DestroyAllSectors = 0,
    UseAllBullets = 1,
    DiscolorAllSectors = 2,
    EraseAllSectors = 3,
};
CORVID_CONFIG_ENUM(LevelCompletionMode, {LevelCompletionMode::DestroyAllSectors, "DestroyAllSectors"},
                 {LevelCompletionMode::UseAllBullets, "UseAllBullets"},
                 {LevelCompletionMode::DiscolorAllSectors, "DiscolorAllSectors"},
                 {LevelCompletionMode::EraseAllSectors, "EraseAllSectors"})

enum class LevelOrderType : int { Tutorial = 0, Main = 1, Randomized = 2, Looped = 3 };
CORVID_CONFIG_ENUM(LevelOrderType, {LevelOrderType::Tutorial, "Tutorial"}, {LevelOrderType::Main, "Main"},
                 {LevelOrderType::Randomized, "Randomized"}, {LevelOrderType::Looped, "Looped"})

// Which config a level number plays, and why.
struct LevelOrder {
    std::string LevelId;
    LevelOrderType Type = LevelOrderType::Tutorial;

    bool IsTutorial() const { return Type == LevelOrderType::Tutorial; }
    bool operator==(const LevelOrder&) const = default;
};
CORVID_CONFIG_JSON(LevelOrder, LevelId, Type)

// The range a level's ball damage may take.
inline constexpr float MinBallDamage = 0.05f;
inline constexpr float MaxBallDamage = 1.0f;

struct LevelConfig {
    std::string LevelId;                    // unique; the order lists name it
    std::string AreaId;                     // area template id or area scene name
    std::string MovementPattern;            // the target's rotation pattern id
    bool LockAllMixesExceptEmpty = false;   // no colour mixing on painted sectors
    Levels::LevelCompletionMode LevelCompletionMode = Levels::LevelCompletionMode::DestroyAllSectors;
    bool GenerateAdditiveColors = false;    // the ball queue is topped up with generated colours
    bool DisableLevelColorsModification = false;  // the level's own ball colours are never dropped
    bool AllowAnyColorGeneration = false;   // generated colours may be "any"
    std::optional<float> BallDamage;        // every ball's damage here; none: the ball's own (a plain destroy)
    std::optional<LevelOrder> Order;        // not authored: the order entry the level builder last used
};
// Order is the builder's, never the config text's: it is not mapped.
CORVID_CONFIG_JSON(LevelConfig, LevelId, AreaId, MovementPattern, LockAllMixesExceptEmpty, LevelCompletionMode,
                   GenerateAdditiveColors, DisableLevelColorsModification, AllowAnyColorGeneration, BallDamage)
// A damage of 0 would leave a matching sector as it is, shot after shot; above 1 it means no more
// than 1 (a destroy). Whether the division table covers it is the content check's.
inline void CheckConfig(const LevelConfig& c, Corvid::Configs::ConfigBounds& b) {
    if (c.BallDamage) b.Within("BallDamage", *c.BallDamage, MinBallDamage, MaxBallDamage);
}

struct LevelsOrder {
    bool CyclingEnabled = false;   // past the last main level: loop or pick instead of repeating it
    int CyclingStartNumber = 1;    // 1-based main position where looping restarts
    bool RandomEnabled = false;    // when cycling, pick randomly instead of looping
    int RandomStartNumber = 1;     // 1-based main position from which random picks are drawn
    std::vector<std::string> TutorialLevelsOrder;
    std::vector<std::string> MainLevelsOrder;
};
CORVID_CONFIG_JSON(LevelsOrder, CyclingEnabled, CyclingStartNumber, RandomEnabled, RandomStartNumber, TutorialLevelsOrder,
                   MainLevelsOrder)
// Whether the ids name configs is the whole set's check (LevelBasedConfigs::Validate).
inline void CheckConfig(const LevelsOrder& o, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    b.Within("CyclingStartNumber", o.CyclingStartNumber, 1, Limits::MaxCount);
    b.Within("RandomStartNumber", o.RandomStartNumber, 1, Limits::MaxCount);
    b.Within("TutorialLevelsOrder.Count", o.TutorialLevelsOrder.size(), std::size_t{0}, std::size_t{Limits::MaxCount});
    b.Require(!o.MainLevelsOrder.empty(), "MainLevelsOrder", "is empty");
    b.Within("MainLevelsOrder.Count", o.MainLevelsOrder.size(), std::size_t{0}, std::size_t{Limits::MaxCount});
}

// Seconds.
struct LevelSettings {
    float LevelEndDelay = 0.0f;
    float LevelFailDelay = 0.0f;
    float LevelCompleteDelay = 0.0f;
};
CORVID_CONFIG_JSON(LevelSettings, LevelEndDelay, LevelFailDelay, LevelCompleteDelay)
inline void CheckConfig(const LevelSettings& s, Corvid::Configs::ConfigBounds& b) {
    constexpr float most = Corvid::Configs::ConfigLimits::MaxDelaySeconds;
    b.Within("LevelEndDelay", s.LevelEndDelay, 0.0f, most);
    b.Within("LevelFailDelay", s.LevelFailDelay, 0.0f, most);
    b.Within("LevelCompleteDelay", s.LevelCompleteDelay, 0.0f, most);
}

struct ReviveConfig {
    float Duration = 0.0f;            // seconds of the revive countdown
    int RevivesPerAttempt = 0;
    int LevelsBetweenProposals = 0;
};
CORVID_CONFIG_JSON(ReviveConfig, Duration, RevivesPerAttempt, LevelsBetweenProposals)
inline void CheckConfig(const ReviveConfig& r, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    b.Within("Duration", r.Duration, 0.0f, 60.0f);  // a countdown the player reads, not a level-end delay
    b.Within("RevivesPerAttempt", r.RevivesPerAttempt, 0, 100);
    b.Within("LevelsBetweenProposals", r.LevelsBetweenProposals, 0, Limits::MaxLevelNumber);
}

// Every playable level; the record is shared so the builder's Order is seen by every holder.
using LevelConfigList = std::vector<std::shared_ptr<LevelConfig>>;

// A shared record reads into a new LevelConfig.
void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config);
// Ids and areas are checked against the whole set and the shipped areas (LevelBasedConfigs::Validate).
inline void CheckConfig(const LevelConfigList& configs, Corvid::Configs::ConfigBounds& b) {
    using Limits = Corvid::Configs::ConfigLimits;
    b.Within("Count", configs.size(), std::size_t{1}, std::size_t{Limits::MaxCount});
    for (std::size_t i = 0; i < configs.size(); ++i) {
        b.Require(configs[i] && !configs[i]->LevelId.empty(), fmt::format("[{0}]", i), "has an empty LevelId");
        if (configs[i]) b.Nested(fmt::format("[{0}]", i), *configs[i]);
    }
}

}  // namespace Orvane::Levels
