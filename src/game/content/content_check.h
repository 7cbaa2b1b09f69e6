#pragma once
// Authoring checks over the game's side of the level content: every colour an area or mix names is
// in the palette, every pattern a level names is in the rotation settings, every environment an
// area names exists, the division table covers every level's ball damage, and the ids the code
// relies on are present.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

struct GameContent {
    const PaletteSettings& palette;
    const MixingSettings& mixing;
    const ChartRotationSettings& rotation;
    const LevelsEnvironmentSettings& environments;
    const DivisionSettings* divisions = nullptr;  // when given: the table covers every ball damage a level sets
};

// One text per problem; `areas` are area template documents.
std::vector<std::string> FindGameContentErrors(const Levels::LevelConfigList& configs,
                                               const std::vector<nlohmann::json>& areas, const GameContent& content);

}  // namespace Orvane::Splotter
