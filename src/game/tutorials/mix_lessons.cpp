/*
 * Reads the level's content afresh on each call and keeps the mixes of the colour that help win
 * it; nothing is cached.
 */
#include "game/tutorials/mix_lessons.h"

#include "game/explain/level_content.h"

namespace Orvane::Splotter {

std::vector<Mix> MixLessons::WinningMixes(const std::string& mainColor) const {
    const auto* view = views.Level();
    const auto& level = levels.CurrentLevel();
    if (!view || !level || !level->Config) return {};
    return MixesThatWin(mainColor, ReadLevelContent(*view, *level->Config, features), mixing);
}

}  // namespace Orvane::Splotter
