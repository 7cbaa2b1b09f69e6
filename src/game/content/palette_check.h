#pragma once
// Can the player tell a level's colours apart? Every pair of colours one level can show (its sectors,
// its balls, what they mix into, the empty colour once a sector can empty) is compared as CIE76 ΔE in
// Lab, in the normal view and through full deuteranopia and protanopia (Machado, Oliveira and
// Fernandes 2009, severity 1, applied in linear RGB). The shipped palette keeps every such pair
// MinPairDeltaE apart, so the colour-blind symbols are an extra aid rather than the only cue; a pair
// under MinPairDeltaEEver could not be told apart even with them. The level's sky (both ends of its
// gradient) keeps MinSkyDeltaE from every sector colour in the normal view, so no sector vanishes
// into the background. The wild ball is drawn in bands of every hue and is left out.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

enum class Vision { Normal, Deuteranopia, Protanopia };

inline constexpr float MinPairDeltaE = 20.0f;
inline constexpr float MinPairDeltaEEver = 10.0f;
inline constexpr float MinSkyDeltaE = 20.0f;

// CIE L*a*b* (D65) of an sRGB colour as seen with `vision`.
glm::vec3 SeenLab(glm::vec4 srgb, Vision vision);
float DeltaE(glm::vec4 a, glm::vec4 b, Vision vision);

// What one level can show: colour ids of its sectors (as authored and as they can become) and of
// everything it can show, with its sky.
struct LevelPalette {
    std::string level;
    std::vector<std::string> sectorColors;
    std::vector<std::string> shownColors;  // sectors' and balls', no duplicates
    glm::vec4 skyTop{0.0f}, skyBottom{0.0f};
    bool hasSky = false;
};

// The colours `area` (an area template document) can show under `config`'s mixing rules.
LevelPalette LevelPaletteOf(const std::string& level, const nlohmann::json& area, const Levels::LevelConfig& config,
                            const MixingSettings& mixing, const PaletteSettings& palette,
                            const LevelsEnvironmentSettings& environments);

// One text per pair too close or sky too near a sector colour, naming the level, the two colours
// and the view.
std::vector<std::string> FindPaletteErrors(const LevelPalette& level, const PaletteSettings& palette);

}  // namespace Orvane::Splotter
