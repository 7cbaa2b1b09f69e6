/*
 * Hands game events to the platforms bound in the container. Every public tracking call ends in
 * FanOut, which picks the receivers by tag and passes the event on with or without parameters.
 * TestLabDetector reads its flag on construction, and Initialize uses it to empty the platform
 * list, so from then on FanOut stops at its first check.
 */
#include "analytics/analytics_service.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace Corvid::Analytics {

using Platform::Log;

TestLabDetector::TestLabDetector(const Platform::Application& application) {
    auto it = application.androidSystemSettings.find("firebase.test.lab");
    // A missing setting counts as no test device. Only the exact text "true" turns the flag on;
    // "True" or "1" does not.
    const std::string value = it == application.androidSystemSettings.end() ? "" : it->second;
    Log::Info("Running in test lab = " + value);
    isTestLab = value == "true";
}

void Analytics::Initialize() {
    if (testLab.IsTestLab()) platforms.clear();
}

void Analytics::TrackGameEvent(const std::string& eventName) { FanOut("", eventName, nullptr); }

void Analytics::TrackGameEvent(const std::string& eventName, const EventParameters& parameters) {
    FanOut("", eventName, &parameters);
}

void Analytics::TrackGameEventWithTag(const std::string& tag, const std::string& eventName) {
    FanOut(tag, eventName, nullptr);
}

void Analytics::TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                                      const EventParameters& parameters) {
    FanOut(tag, eventName, &parameters);
}

void Analytics::FanOut(const std::string& tag, const std::string& eventName, const EventParameters* parameters) {
    if (platforms.empty()) {
        Log::Warning("No analytics platforms connected");
        return;
    }
    for (auto* platform : platforms) {
        const auto& tags = platform->Tags();
        auto has = [&](const std::string& t) { return std::find(tags.begin(), tags.end(), t) != tags.end(); };
        // An untagged event skips no platform. With the tag "af", a platform tagged "af" or
        // "DebugLog" gets the event and one tagged only "am" is passed over.
        if (!tag.empty() && !has(tag) && !has("DebugLog")) continue;
        try {
            if (parameters)
                platform->TrackGameEvent(eventName, *parameters);
            else
                platform->TrackGameEvent(eventName);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Analytics platform {0} failed to send {1}: {2}",
                                   tags.empty() ? std::string("?") : tags.front(), eventName, e.what()));
        }
    }
}

}  // namespace Corvid::Analytics
