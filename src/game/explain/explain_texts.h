#pragma once
// The sentences that tell the player what happened and what to do: why a ball missed, why a level
// was lost, the level's goal. Colour ids become the kit's colour names ("colour_" + id); a sentence
// starts with a capital whichever argument opens it ("Red does not match blue").

#include <string>

#include "game/hits/hit_report.h"
#include "level/levels.h"
#include "localization/localization.h"

namespace Orvane::Splotter {

// The kit's name of a colour id; the id itself when the kit has none.
std::string ColourName(const Corvid::Localization::L10n& l10n, const std::string& colorId);
// The text with its first letter in upper case (ASCII, Latin-1, Latin Extended-A and Cyrillic).
std::string CapitaliseFirst(std::string text);

// "Red does not match blue": the ball's colour, then the struck sector's.
std::string MissText(const Corvid::Localization::L10n& l10n, const std::string& bulletColor, const std::string& sectorColor);
// The failed window's line for a loss.
// A dead end names what the level asks of the sector: cleared, or turned white.
std::string LossText(const Corvid::Localization::L10n& l10n, const LevelLoss& loss,
                     Levels::LevelCompletionMode mode = Levels::LevelCompletionMode::DestroyAllSectors);

// "Clear every sector", … by completion mode; empty for a mode the game does not know.
std::string GoalText(const Corvid::Localization::L10n& l10n, Levels::LevelCompletionMode mode);
// "Balls left: 7".
std::string BallsLeftText(const Corvid::Localization::L10n& l10n, int ballsLeft);

}  // namespace Orvane::Splotter
