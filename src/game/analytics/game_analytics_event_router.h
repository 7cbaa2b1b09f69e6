/*
 * Declares a router that listens to the signal bus and reports through the analytics service held
 * by its base class. Initialize, inherited from the base, calls Subscribe, and the handlers then
 * run as signals arrive.
 */
#pragma once
// The maker's own events, for Firebase only: a level's start and end, and how each interstitial and
// rewarded advertisement ended.

#include <string>
#include <vector>

#include "ads/ads.h"
#include "game/analytics/events_router.h"
#include "game/analytics/played_level.h"
#include "level/levels.h"

namespace Orvane::Game::Analytics {

class GameAnalyticsEventRouter final : public AnalyticEventsRouter {
public:
    GameAnalyticsEventRouter(Corvid::Analytics::IAnalytics& analytics, Platform::SignalBus& signalBus,
                             Levels::ILevelProvider& levelProvider, Levels::ITimeCounterController& timeCounters)
        : AnalyticEventsRouter(analytics), signalBus(signalBus), playedLevel(levelProvider), timeCounters(timeCounters) {}

protected:
    void Subscribe() override;
    void Unsubscribe() override { subscriptions.clear(); }

private:
    void OnLevelStarted();
    void OnLevelEnding(const char* result);
    void OnAdWatched(const char* eventName, const std::string& placement, Corvid::Advertising::AdWatchResult result);
    void Send(const std::string& eventName, const Corvid::Analytics::EventParameters& parameters);

    // Held by reference and not owned, so the bus must outlive the router.
    Platform::SignalBus& signalBus;
    PlayedLevelMemory playedLevel;
    Levels::ITimeCounterController& timeCounters;
    // The handlers capture this router. Declared last, the list is destroyed first, while the
    // members they use still exist.
    std::vector<Platform::Connection> subscriptions;
};

}  // namespace Orvane::Game::Analytics
