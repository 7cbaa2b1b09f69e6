#pragma once
// The level records as designers and the remote config write them: one config per playable level,
// the order in which they are played, and the delays at the end of a level. Each record's JSON
// mapping (members by field name, enumerations by name) and its bounds are declared beside it and
// written out in level_config.cpp, so that readers of the records need no config machinery.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvid::Configs {
class ConfigBounds;
}

namespace Orvane::Levels {

// How a level is won (the gameplay reads it; it lives here because the level config carries it).
enum class LevelCompletionMode : int {
    DestroyAllSectors = 0,
    UseAllBullets = 1,
    DiscolorAllSectors = 2,
    EraseAllSectors = 3,
};
const std::vector<std::pair<LevelCompletionMode, const char*>>& CorvidEnumNames(LevelCompletionMode*);  // by name in JSON
void from_json(const nlohmann::json& j, LevelCompletionMode& value);
void to_json(nlohmann::json& j, const LevelCompletionMode& value);

enum class LevelOrderType : int { Tutorial = 0, Main = 1, Randomized = 2, Looped = 3 };
const std::vector<std::pair<LevelOrderType, const char*>>& CorvidEnumNames(LevelOrderType*);  // by name in JSON
void from_json(const nlohmann::json& j, LevelOrderType& value);
void to_json(nlohmann::json& j, const LevelOrderType& value);

// Which config a level number plays, and why.
struct LevelOrder {
    std::string LevelId;
    LevelOrderType Type = LevelOrderType::Tutorial;

    bool IsTutorial() const { return Type == LevelOrderType::Tutorial; }
    bool operator==(const LevelOrder&) const = default;
};
void from_json(const nlohmann::json& j, LevelOrder& value);
void to_json(nlohmann::json& j, const LevelOrder& value);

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
void from_json(const nlohmann::json& j, LevelConfig& value);
void to_json(nlohmann::json& j, const LevelConfig& value);
void CheckConfig(const LevelConfig& value, Corvid::Configs::ConfigBounds& b);
// A damage of 0 would leave a matching sector as it is, shot after shot; above 1 it means no more
// than 1 (a destroy). Whether the division table covers it is the content check's.

struct LevelsOrder {
    bool CyclingEnabled = false;   // past the last main level: loop or pick instead of repeating it
    int CyclingStartNumber = 1;    // 1-based main position where looping restarts
    bool RandomEnabled = false;    // when cycling, pick randomly instead of looping
    int RandomStartNumber = 1;     // 1-based main position from which random picks are drawn
    std::vector<std::string> TutorialLevelsOrder;
    std::vector<std::string> MainLevelsOrder;
};
void from_json(const nlohmann::json& j, LevelsOrder& value);
void to_json(nlohmann::json& j, const LevelsOrder& value);
void CheckConfig(const LevelsOrder& value, Corvid::Configs::ConfigBounds& b);
// Whether the ids name configs is the whole set's check (LevelBasedConfigs::Validate).

// Seconds.
struct LevelSettings {
    float LevelEndDelay = 0.0f;
    float LevelFailDelay = 0.0f;
    float LevelCompleteDelay = 0.0f;
};
void from_json(const nlohmann::json& j, LevelSettings& value);
void to_json(nlohmann::json& j, const LevelSettings& value);
void CheckConfig(const LevelSettings& value, Corvid::Configs::ConfigBounds& b);

struct ReviveConfig {
    float Duration = 0.0f;            // seconds of the revive countdown
    int RevivesPerAttempt = 0;
    int LevelsBetweenProposals = 0;
};
void from_json(const nlohmann::json& j, ReviveConfig& value);
void to_json(nlohmann::json& j, const ReviveConfig& value);
void CheckConfig(const ReviveConfig& value, Corvid::Configs::ConfigBounds& b);

// Every playable level; the record is shared so the builder's Order is seen by every holder.
using LevelConfigList = std::vector<std::shared_ptr<LevelConfig>>;

// A shared record reads into a new LevelConfig.
void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config);
// Ids and areas are checked against the whole set and the shipped areas (LevelBasedConfigs::Validate).
void CheckConfig(const LevelConfigList& configs, Corvid::Configs::ConfigBounds& b);

}  // namespace Orvane::Levels
