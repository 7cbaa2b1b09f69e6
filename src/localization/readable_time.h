#pragma once
// Timer texts in the current language: "1h 2m 5s", "2m", "37s", with the unit suffixes from the kit
// ("timerHoursShort", "timerMinutesShort", "timerSecondsShort"). Callers pass the L10n they were
// given; there is no process-wide one.

#include <string>

#include "localization/l10n.h"

namespace Corvid::Localization::LocalizedExtensions {

// At least an hour: hours and minutes (and seconds with `forceSeconds`). At least a minute: minutes,
// and seconds unless they are zero and `showZeroes` is off. Under a minute: GetLastSeconds.
std::string ToReadableFormat(const L10n& l10n, double timeToFinishSeconds, bool showZeroes, bool forceSeconds);
// From 1 at zero up to 59 just below a minute: floor(1 + 59 × clamp(seconds / 60, 0, 1)).
int GetLastSeconds(double timeToFinishSeconds);

}  // namespace Corvid::Localization::LocalizedExtensions
