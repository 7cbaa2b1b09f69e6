/*
 * Keeps recent watches in a deque and turns them into elapsed seconds for the cooldown checks.
 * RegisterAdWatch pushes at the front, so both queries can take the first match as the latest.
 */
#include "ads/ads_info_provider.h"

#include <algorithm>

namespace Corvid::Advertising {

std::chrono::duration<double> AdsInfoProvider::Since(UtcTime then) const {
    // In seconds as a double: "now - earliest" in the clock's own ticks would overflow.
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(time.CurrentTime().time_since_epoch()) -
           std::chrono::duration_cast<Seconds>(then.time_since_epoch());
}

std::chrono::duration<double> AdsInfoProvider::TimeSinceLastAdWatched() const {
    return Since(entries.empty() ? UtcTime::min() : entries.front().WatchTime);
}

std::chrono::duration<double> AdsInfoProvider::TimeSinceLastAdWatched(const std::string& placement) const {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Saves::AdInfo& e) { return e.Placement == placement; });
    return Since(it == entries.end() ? UtcTime::min() : it->WatchTime);
}

void AdsInfoProvider::RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) {
    // Past MaxEntries the oldest entry drops off the back, so a placement with 32 newer watches
    // after its own reads as never watched.
    entries.push_front({placement, time.CurrentTime(), watchResult});
    while (entries.size() > MaxEntries) entries.pop_back();
}

}  // namespace Corvid::Advertising
