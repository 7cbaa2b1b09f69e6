/*
 * Declares a router with one subscription, made when the base class's Initialize calls Subscribe,
 * whose handler reports through the base's analytics service.
 */
#pragma once
// Frame-time statistics as the "FPS" event, for Firebase only.

#include "game/analytics/events_router.h"
#include "game/analytics/fps_counter.h"

namespace Orvane::Game::Analytics {

class PerformanceEventsRouter final : public AnalyticEventsRouter {
public:
    PerformanceEventsRouter(Corvid::Analytics::IAnalytics& analytics, Platform::SignalBus& signalBus)
        : AnalyticEventsRouter(analytics), signalBus(signalBus) {}

protected:
    void Subscribe() override;
    void Unsubscribe() override { fpsAnalyzed.Disconnect(); }

private:
    void OnFPSAnalyzed(const FPSAnalyzed& signal);

    Platform::SignalBus& signalBus;
    // Kept as a member so that Unsubscribe can disconnect it.
    Platform::Connection fpsAnalyzed;
};

}  // namespace Orvane::Game::Analytics
