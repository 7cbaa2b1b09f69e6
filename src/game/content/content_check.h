#pragma once
// Authoring checks over the game's side of the level content: every colour an area or mix names is
// in the palette, every pattern a level names is in the rotation settings, every environment an
// area names exists, the division table covers every level's ball damage, and the ids the code
// relies on are present.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Resources;
}
namespace Orvane::Levels {
struct LevelConfig;
using LevelConfigList = std::vector<std::shared_ptr<LevelConfig>>;  // level/levels.h
}  // namespace Orvane::Levels

namespace Orvane::Splotter {

class PaletteSettings;
class MixingSettings;
struct ChartRotationSettings;
struct LevelsEnvironmentSettings;
struct DivisionSettings;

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
// The same over the shipped settings assets (`--validate-levels`): the palette, mixing, rotation,
// environment and division settings read from `resources`.
std::vector<std::string> FindShippedGameContentErrors(const Levels::LevelConfigList& configs,
                                                      const std::vector<nlohmann::json>& areas, Platform::Resources& resources);

}  // namespace Orvane::Splotter
