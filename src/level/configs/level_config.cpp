#include "level/configs/level_config.h"

namespace Orvane::Levels {

using Corvid::Configs::ReadMember;

void from_json(const nlohmann::json& j, LevelOrder& order) {
    ReadMember(j, "LevelId", order.LevelId);
    ReadMember(j, "Type", order.Type);
}

void to_json(nlohmann::json& j, const LevelOrder& order) {
    j = nlohmann::json{{"LevelId", order.LevelId}, {"Type", order.Type}};
}

void from_json(const nlohmann::json& j, LevelConfig& config) {
    ReadMember(j, "LevelId", config.LevelId);
    ReadMember(j, "AreaId", config.AreaId);
    ReadMember(j, "MovementPattern", config.MovementPattern);
    ReadMember(j, "LockAllMixesExceptEmpty", config.LockAllMixesExceptEmpty);
    ReadMember(j, "LevelCompletionMode", config.LevelCompletionMode);
    ReadMember(j, "GenerateAdditiveColors", config.GenerateAdditiveColors);
    ReadMember(j, "DisableLevelColorsModification", config.DisableLevelColorsModification);
    ReadMember(j, "AllowAnyColorGeneration", config.AllowAnyColorGeneration);
    // Order is the builder's, never the config text's.
}

void to_json(nlohmann::json& j, const LevelConfig& config) {
    j = nlohmann::json{{"LevelId", config.LevelId},
                       {"AreaId", config.AreaId},
                       {"MovementPattern", config.MovementPattern},
                       {"LockAllMixesExceptEmpty", config.LockAllMixesExceptEmpty},
                       {"LevelCompletionMode", config.LevelCompletionMode},
                       {"GenerateAdditiveColors", config.GenerateAdditiveColors},
                       {"DisableLevelColorsModification", config.DisableLevelColorsModification},
                       {"AllowAnyColorGeneration", config.AllowAnyColorGeneration}};
}

void from_json(const nlohmann::json& j, std::shared_ptr<LevelConfig>& config) {
    auto parsed = std::make_shared<LevelConfig>();
    j.get_to(*parsed);
    config = std::move(parsed);
}

void from_json(const nlohmann::json& j, LevelsOrder& order) {
    ReadMember(j, "CyclingEnabled", order.CyclingEnabled);
    ReadMember(j, "CyclingStartNumber", order.CyclingStartNumber);
    ReadMember(j, "RandomEnabled", order.RandomEnabled);
    ReadMember(j, "RandomStartNumber", order.RandomStartNumber);
    ReadMember(j, "TutorialLevelsOrder", order.TutorialLevelsOrder);
    ReadMember(j, "MainLevelsOrder", order.MainLevelsOrder);
}

void to_json(nlohmann::json& j, const LevelsOrder& order) {
    j = nlohmann::json{{"CyclingEnabled", order.CyclingEnabled},       {"CyclingStartNumber", order.CyclingStartNumber},
                       {"RandomEnabled", order.RandomEnabled},         {"RandomStartNumber", order.RandomStartNumber},
                       {"TutorialLevelsOrder", order.TutorialLevelsOrder}, {"MainLevelsOrder", order.MainLevelsOrder}};
}

void from_json(const nlohmann::json& j, LevelSettings& settings) {
    ReadMember(j, "LevelEndDelay", settings.LevelEndDelay);
    ReadMember(j, "LevelFailDelay", settings.LevelFailDelay);
    ReadMember(j, "LevelCompleteDelay", settings.LevelCompleteDelay);
}

void to_json(nlohmann::json& j, const LevelSettings& settings) {
    j = nlohmann::json{{"LevelEndDelay", settings.LevelEndDelay},
                       {"LevelFailDelay", settings.LevelFailDelay},
                       {"LevelCompleteDelay", settings.LevelCompleteDelay}};
}

void from_json(const nlohmann::json& j, ReviveConfig& config) {
    ReadMember(j, "Duration", config.Duration);
    ReadMember(j, "RevivesPerAttempt", config.RevivesPerAttempt);
    ReadMember(j, "LevelsBetweenProposals", config.LevelsBetweenProposals);
}

void to_json(nlohmann::json& j, const ReviveConfig& config) {
    j = nlohmann::json{{"Duration", config.Duration},
                       {"RevivesPerAttempt", config.RevivesPerAttempt},
                       {"LevelsBetweenProposals", config.LevelsBetweenProposals}};
}

}  // namespace Orvane::Levels
