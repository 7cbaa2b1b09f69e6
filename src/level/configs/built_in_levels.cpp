/*
 * Serves levels from the shipped config texts, which it parses on the first build and plays
 * through an ordinary level builder.
 */
#include "level/configs/built_in_levels.h"

#include <stdexcept>

#include "platform/di.h"

namespace Orvane::Levels {

std::unique_ptr<BuiltInLevels> MakeBuiltInLevels(Platform::DiContainer& container) {
    return std::make_unique<BuiltInLevels>(container.Resolve<Corvid::Configs::ConfigFetchers>().Local(), container.Resolve<IRandom>());
}

Level BuiltInLevels::BuildLevel(int levelNumber) {
    Read();
    if (readError) throw std::invalid_argument(*readError);
    return builder.BuildLevel(levelNumber);
}

void BuiltInLevels::Read() {
    if (read) return;
    // Set before parsing, so a failed parse is never retried: each later build throws the stored
    // text as std::invalid_argument, which LevelProvider's fallback catches.
    read = true;
    try {
        nlohmann::json::parse(builtInTexts.GetConfigOf("levels_order")).get_to(configs.LevelsOrder);
        nlohmann::json::parse(builtInTexts.GetMultiConfigOf("level_")).get_to(configs.LevelConfigs);
    } catch (const std::exception& e) {
        readError = std::string("The built-in levels are unreadable: ") + e.what();
    }
}

}  // namespace Orvane::Levels
