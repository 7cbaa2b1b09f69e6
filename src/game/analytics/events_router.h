#pragma once
// The routers: services that listen to the signal bus and turn what they hear into analytics events.
// A router subscribes once, when the container initialises it, and stays subscribed for the run.

#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "platform/di.h"

namespace Orvane::Game::Analytics {

class AnalyticEventsRouter : public Platform::IInitializable {
public:
    explicit AnalyticEventsRouter(Corvid::Analytics::IAnalytics& analytics) : Analytics(analytics) {}

    void Initialize() override { Subscribe(); }

protected:
    virtual void Subscribe() = 0;
    // Removes what Subscribe added; nothing in the game calls it.
    virtual void Unsubscribe() = 0;

    Corvid::Analytics::IAnalytics& Analytics;
};

enum class AnalyticsTagsRouterMode : int { None = 0, Specific = 1, All = 2 };

const char* ToString(AnalyticsTagsRouterMode mode);

// A router whose events go to a chosen set of platforms: every platform (All), each listed tag in
// turn (Specific), or none.
class SpecificTagsEventsRouter : public AnalyticEventsRouter {
public:
    using AnalyticEventsRouter::AnalyticEventsRouter;

protected:
    virtual AnalyticsTagsRouterMode RouterMode() const { return AnalyticsTagsRouterMode::None; }
    // No list sends nothing, whatever the mode.
    virtual std::optional<std::vector<std::string>> SpecifiedTags() const { return std::nullopt; }

    // All: once, untagged. Specific: once per tag, in list order (an empty list is warned about).
    void TrackGameEvent(const std::string& eventName);
    void TrackGameEvent(const std::string& eventName, const Corvid::Analytics::EventParameters& parameters);

private:
    void Route(const std::string& eventName, const Corvid::Analytics::EventParameters* parameters);
};

}  // namespace Orvane::Game::Analytics
