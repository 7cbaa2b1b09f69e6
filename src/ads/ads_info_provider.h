#pragma once
// The watch history, newest first, in memory only: cooldowns restart with the process.

#include <deque>
#include <string>

#include "ads/ad_interfaces.h"

namespace Corvid::Advertising {

class TimeProvider final : public ITimeProvider {
public:
    UtcTime CurrentTime() const override { return std::chrono::system_clock::now(); }
};

class AdsInfoProvider final : public IAdsInfoProvider {
public:
    static constexpr size_t MaxEntries = 32;

    explicit AdsInfoProvider(const ITimeProvider& time) : time(time) {}

    // Since the newest entry; with no entry, since the earliest time the clock can name (never caps).
    std::chrono::duration<double> TimeSinceLastAdWatched() const override;
    std::chrono::duration<double> TimeSinceLastAdWatched(const std::string& placement) const override;
    void RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) override;

    const std::deque<Saves::AdInfo>& Entries() const { return entries; }

private:
    std::chrono::duration<double> Since(UtcTime then) const;

    const ITimeProvider& time;
    std::deque<Saves::AdInfo> entries;  // newest first, at most MaxEntries
};

}  // namespace Corvid::Advertising
