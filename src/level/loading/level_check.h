#pragma once
// The check behind `splotter --validate-levels` (shipped_levels.h has its parts).

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

#include "level/configs/level_config.h"

namespace Platform {
class TemplateBuilder;
class Resources;
}  // namespace Platform

namespace Orvane::Levels {

// Parses the "levels_order" text and the joined "level_" array, builds every area template in a
// scratch scene, and reports. Texts that do not parse are errors of the report, not exceptions.
// `contentChecks` adds the game's own authoring checks over the configs and area documents.
using ContentChecks = std::function<std::vector<std::string>(const LevelConfigList&, const std::vector<nlohmann::json>&)>;
std::string CheckShippedLevels(const std::string& levelsOrderText, const std::string& levelConfigsText,
                               const Platform::TemplateBuilder& templates, Platform::Resources& resources,
                               const ContentChecks& contentChecks = {});
// Whether a report of the check names an error (warnings alone do not count).
bool LevelReportHasErrors(const std::string& report);

}  // namespace Orvane::Levels
