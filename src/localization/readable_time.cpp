/*
 * Turns a number of seconds into a short timer text by splitting whole seconds into hours, minutes
 * and seconds and letting the largest non-zero unit choose the layout.
 */
#include "localization/readable_time.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Corvid::Localization::LocalizedExtensions {

int GetLastSeconds(double seconds) {
    // For 37 seconds this is floor(1 + 36.38), so 37; the clamp keeps input below zero at 1.
    return static_cast<int>(std::floor(1.0 + 59.0 * std::clamp(seconds / 60.0, 0.0, 1.0)));
}

std::string ToReadableFormat(const L10n& l10n, double seconds, bool showZeroes, bool forceSeconds) {
    const auto h = l10n.Localize("timerHoursShort");
    const auto m = l10n.Localize("timerMinutesShort");
    const auto s = l10n.Localize("timerSecondsShort");
    const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    // 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    const long long hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
    if (hours >= 1) {
        if (forceSeconds) return fmt::format("{0}{1} {2}{3} {4}{5}", hours, h, minutes, m, secs, s);
        return fmt::format("{0}{1} {2}{3}", hours, h, minutes, m);
    }
    if (minutes >= 1) {
        if (secs != 0 || showZeroes) return fmt::format("{0}{1} {2}{3}", minutes, m, secs, s);
        return fmt::format("{0}{1}", minutes, m);
    }
    // Zero or negative input ends here as well and reads as 1 second.
    return fmt::format("{0}{1}", GetLastSeconds(seconds), s);
}

}  // namespace Corvid::Localization::LocalizedExtensions
