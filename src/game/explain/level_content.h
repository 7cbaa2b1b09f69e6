#pragma once
// What a level puts in front of the player, read from the level itself (its disc, its balls, its
// weapon, its switches), and the mechanics that content introduces: each gets a first-time tip.
// Tied to content, not to level numbers, so the tips follow the levels wherever they are moved.

#include <string>
#include <vector>

#include "game/hits/feature_provider.h"
#include "game/level_view/level_view.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

struct LevelContent {
    std::vector<HitElement> sectors;      // colour, size and raised flag of every sector at the start
    std::vector<std::string> ballColors;  // the level's own balls, in firing order
    std::vector<float> ballDamages;       // the weapon's balls' damage (empty before it has loaded)
    bool generatesColors = false;         // balls are generated to match the sectors left on the disc
    bool generatesAny = false;            // generated balls may turn into the rainbow ball
    bool mixing = false;                  // colour mixing works on painted sectors here
};

enum class FirstTipKind : int { Raised = 0, Wildcard = 1, Overlap = 2, Divide = 3, Mix = 4 };

struct FirstTip {
    FirstTipKind kind = FirstTipKind::Raised;
    std::string key;                  // kit key of the text, also the stored flag's key
    std::vector<std::string> colors;  // colour ids the text names, in argument order
};

// The mechanics `content` shows, in teaching order: raised sectors, the rainbow ball, the
// overlapping colour, divisions, mixing (the first ball colour that mixes with a sector's).
std::vector<FirstTip> TipsForContent(const LevelContent& content, const IPaletteProvider& palette, const IMixingProvider& mixing,
                                     const DivisionSettings& divisions);

// The mixes of `mainColor` worth teaching on this content: mixing works here, the mix's other colour
// is on the level (a ball or a sector), and its result is a colour the level's balls can clear (a
// ball of it, or balls generated for what is on the disc). A rainbow ball does not count: it clears
// one sector, which makes no way to win by mixing. In table order.
std::vector<Mix> MixesThatWin(const std::string& mainColor, const LevelContent& content, const IMixingProvider& mixing);

// The current level's content: its view, its weapon's loaded balls, its config and the features.
LevelContent ReadLevelContent(const LevelView& view, const Levels::LevelConfig& config, const IFeatureProvider& features);

}  // namespace Orvane::Splotter
