#pragma once
// The check behind `splotter --validate-levels`: the validator's report over the built-in level
// configs and area templates, followed by what else would stop a level from loading (an order
// the arithmetic cannot serve, an order id without a config, a template that does not build).

#include <functional>
#include <string>
#include <vector>

#include "level/configs/level_configs.h"
#include "level/loading/area.h"
#include "platform/engine.h"

namespace Orvane::Levels {

std::vector<std::string> FindOrderErrors(const LevelsOrder& order, const LevelConfigList& configs);

// `buildErrors`: one text per area template that failed to build.
std::string ShippedLevelsReport(const LevelConfigList& configs, const LevelsOrder& order, IAreaTemplateSource& areas,
                                const std::vector<std::string>& buildErrors);

// Parses the "levels_order" text and the joined "level_" array, builds every area template in a
// scratch scene, and reports. Texts that do not parse are errors of the report, not exceptions.
// `contentChecks` adds the game's own authoring checks over the configs and area documents.
using ContentChecks = std::function<std::vector<std::string>(const LevelConfigList&, const std::vector<nlohmann::json>&)>;
std::string CheckShippedLevels(const std::string& levelsOrderText, const std::string& levelConfigsText,
                               const Platform::TemplateBuilder& templates, Platform::Resources& resources,
                               const ContentChecks& contentChecks = {});

}  // namespace Orvane::Levels
