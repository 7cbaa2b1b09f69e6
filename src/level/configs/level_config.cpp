#include "level/configs/level_config.h"

namespace Orvane::Levels {

using Json::Read;

void from_json(const nlohmann::json& j, LevelOrder& order) {
    Read(j, "LevelId", order.LevelId);
    Read(j, "Type", order.Type);
}

void to_json(nlohmann::json& j, const LevelOrder& order) {
    j = nlohmann::json{{"LevelId", order.LevelId}, {"Type", order.Type}};
}

void from_json(const nlohmann::json& j, LevelConfig& config) {
    Read(j, "LevelId", config.LevelId);
    Read(j, "AreaId", config.AreaId);
    Read(j, "MovementPattern", config.MovementPattern);
    Read(j, "LockAllMixesExceptEmpty", config.LockAllMixesExceptEmpty);
    Read(j, "LevelCompletionMode", config.LevelCompletionMode);
    Read(j, "GenerateAdditiveColors", config.GenerateAdditiveColors);
    Read(j, "DisableLevelColorsModification", config.DisableLevelColorsModification);
    Read(j, "AllowAnyColorGeneration", config.AllowAnyColorGeneration);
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
    Read(j, "CyclingEnabled", order.CyclingEnabled);
    Read(j, "CyclingStartNumber", order.CyclingStartNumber);
    Read(j, "RandomEnabled", order.RandomEnabled);
    Read(j, "RandomStartNumber", order.RandomStartNumber);
    Read(j, "TutorialLevelsOrder", order.TutorialLevelsOrder);
    Read(j, "MainLevelsOrder", order.MainLevelsOrder);
}

void to_json(nlohmann::json& j, const LevelsOrder& order) {
    j = nlohmann::json{{"CyclingEnabled", order.CyclingEnabled},       {"CyclingStartNumber", order.CyclingStartNumber},
                       {"RandomEnabled", order.RandomEnabled},         {"RandomStartNumber", order.RandomStartNumber},
                       {"TutorialLevelsOrder", order.TutorialLevelsOrder}, {"MainLevelsOrder", order.MainLevelsOrder}};
}

void from_json(const nlohmann::json& j, LevelSettings& settings) {
    Read(j, "LevelEndDelay", settings.LevelEndDelay);
    Read(j, "LevelFailDelay", settings.LevelFailDelay);
    Read(j, "LevelCompleteDelay", settings.LevelCompleteDelay);
}

void to_json(nlohmann::json& j, const LevelSettings& settings) {
    j = nlohmann::json{{"LevelEndDelay", settings.LevelEndDelay},
                       {"LevelFailDelay", settings.LevelFailDelay},
                       {"LevelCompleteDelay", settings.LevelCompleteDelay}};
}

void from_json(const nlohmann::json& j, ReviveConfig& config) {
    Read(j, "Duration", config.Duration);
    Read(j, "RevivesPerAttempt", config.RevivesPerAttempt);
    Read(j, "LevelsBetweenProposals", config.LevelsBetweenProposals);
}

void to_json(nlohmann::json& j, const ReviveConfig& config) {
    j = nlohmann::json{{"Duration", config.Duration},
                       {"RevivesPerAttempt", config.RevivesPerAttempt},
                       {"LevelsBetweenProposals", config.LevelsBetweenProposals}};
}

}  // namespace Orvane::Levels
