#pragma once
// The check behind `splotter --validate-levels`: the validator's report over the built-in level
// configs and area templates, followed by what else would stop a level from loading (an order
// the arithmetic cannot serve, an order id without a config, a template that does not build).

#include <string>
#include <vector>

#include "level/configs/level_configs.h"
#include "level/loading/level_check.h"
#include "level/loading/area.h"
#include "platform/engine.h"

namespace Orvane::Levels {

std::vector<std::string> FindOrderErrors(const LevelsOrder& order, const LevelConfigList& configs);

// `buildErrors`: one text per area template that failed to build.
std::string ShippedLevelsReport(const LevelConfigList& configs, const LevelsOrder& order, IAreaTemplateSource& areas,
                                const std::vector<std::string>& buildErrors);


}  // namespace Orvane::Levels
