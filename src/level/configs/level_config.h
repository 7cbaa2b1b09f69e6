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

struct LevelConfig {
    std::string LevelId;                    // unique; the order lists name it
    std::string AreaId;                     // area template id or area scene name
    std::string MovementPattern;            // the target's rotation pattern id
    bool LockAllMixesExceptEmpty = false;   // no colour mixing on painted sectors
    Levels::LevelCompletionMode LevelCompletionMode = Levels::LevelCompletionMode::DestroyAllSectors;
    bool GenerateAdditiveColors = false;    // the ball queue is topped up with generated colours
    bool DisableLevelColorsModification = false;  // the level's own ball colours are never dropped
    bool AllowAnyColorGeneration = false;   // generated colours may be "any"
    std::optional<LevelOrder> Order;        // not authored: the order entry the level builder last used
};
// Order is the builder's, never the config text's: it is not mapped.
CORVID_CONFIG_JSON(LevelConfig, LevelId, AreaId, MovementPattern, LockAllMixesExceptEmpty, LevelCompletionMode,
                   GenerateAdditiveColors, DisableLevelColorsModification, AllowAnyColorGeneration)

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

// Seconds.
struct LevelSettings {
    float LevelEndDelay = 0.0f;
    float LevelFailDelay = 0.0f;
    float LevelCompleteDelay = 0.0f;
};
CORVID_CONFIG_JSON(LevelSettings, LevelEndDelay, LevelFailDelay, LevelCompleteDelay)

struct ReviveConfig {
    float Duration = 0.0f;            // seconds of the revive countdown
    int RevivesPerAttempt = 0;
    int LevelsBetweenProposals = 0;
};
CORVID_CONFIG_JSON(ReviveConfig, Duration, RevivesPerAttempt, LevelsBetweenProposals)

// Every playable level; the record is shared so the builder's Order is seen by every holder.
using LevelConfigList = std::vector<std::shared_ptr<LevelConfig>>;

// A shared record reads into a new LevelConfig.
void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config);

}  // namespace Orvane::Levels
