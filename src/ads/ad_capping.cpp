/*
 * Decides whether a placement must still wait, by comparing the seconds since past watches, read
 * from the shared history, with the configured limits.
 */
#include "ads/ad_capping.h"

#include <algorithm>
#include <limits>

namespace Corvid::Advertising {

bool AdCapping::IsCapped(const std::string& placement) const {
    return IsCappedBySpecific(placement) || IsCappedGlobally();
}

bool AdCapping::IsCappedBySpecific(const std::string& placement) const {
    for (const auto& setup : config.General.SpecificCappings) {
        const auto& group = setup.PlacementsGroup;
        if (std::find(group.begin(), group.end(), placement) == group.end()) continue;
        double newest = std::numeric_limits<double>::infinity();
        // The smallest elapsed time is the group's latest watch: members at 50 and 20 seconds
        // under a TimeCapping of 30 give 20 < 30, so the whole group is capped.
        for (const auto& member : group) newest = std::min(newest, history.TimeSinceLastAdWatched(member).count());
        if (newest < setup.TimeCapping) return true;
    }
    return false;
}

bool AdCapping::IsCappedGlobally() const {
    return history.TimeSinceLastAdWatched().count() < config.General.GlobalTimeCapping;
}

}  // namespace Corvid::Advertising
