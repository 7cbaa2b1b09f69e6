/*
 * Sends one event to the platforms a router has chosen. Both TrackGameEvent overloads end in
 * Route, which asks the virtual RouterMode and SpecifiedTags anew on each call, so a derived
 * router steers delivery by overriding them.
 */
#include "game/analytics/events_router.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Game::Analytics {

const char* ToString(AnalyticsTagsRouterMode mode) {
    switch (mode) {
        case AnalyticsTagsRouterMode::None: return "None";
        case AnalyticsTagsRouterMode::Specific: return "Specific";
        case AnalyticsTagsRouterMode::All: return "All";
    }
    return "Unknown";
}

// A null pointer means no parameters were given; an empty set still takes the overload with
// parameters.
void SpecificTagsEventsRouter::TrackGameEvent(const std::string& eventName) { Route(eventName, nullptr); }

void SpecificTagsEventsRouter::TrackGameEvent(const std::string& eventName,
                                              const Corvid::Analytics::EventParameters& parameters) {
    Route(eventName, &parameters);
}

void SpecificTagsEventsRouter::Route(const std::string& eventName, const Corvid::Analytics::EventParameters* parameters) {
    const auto mode = RouterMode();
    if (mode == AnalyticsTagsRouterMode::All) {
        if (parameters) Analytics.TrackGameEvent(eventName, *parameters);
        else Analytics.TrackGameEvent(eventName);
        return;
    }
    // All has already returned, so its tag list is never asked for. With tags "a" and "b",
    // Specific sends the event twice, "a" first.
    const auto tags = SpecifiedTags();
    if (mode != AnalyticsTagsRouterMode::Specific || !tags) return;
    if (tags->empty())
        Platform::Log::Warning(fmt::format("Router mode set to {0}, but any tags were specified!", ToString(mode)));
    for (const auto& tag : *tags) {
        if (parameters) Analytics.TrackGameEventWithTag(tag, eventName, *parameters);
        else Analytics.TrackGameEventWithTag(tag, eventName);
    }
}

}  // namespace Orvane::Game::Analytics
