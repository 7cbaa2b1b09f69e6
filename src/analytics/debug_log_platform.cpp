/*
 * Writes each event to the log as one info line inside a green colour tag, with both overloads
 * sharing one formatter.
 */
#include "analytics/debug_log_platform.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Analytics {

// A null pointer means the event came without parameters and gives the bare name. An empty list
// keeps the brackets: "start" with no pairs becomes "start: ()".
std::string DebugLogText(const std::string& eventName, const EventParameters* parameters) {
    if (!parameters) return eventName;
    std::string pairs;
    for (auto& [name, value] : *parameters) {
        if (!pairs.empty()) pairs += ",";
        pairs += fmt::format("'{0}' = '{1}'", name, ToText(value));
    }
    return eventName + ": (" + pairs + ")";
}

void DebugLogAnalyticsPlatform::TrackGameEvent(const std::string& eventName) {
    Platform::Log::Info("Debug Analytics: <color=green>" + DebugLogText(eventName, nullptr) + "</color>");
}

void DebugLogAnalyticsPlatform::TrackGameEvent(const std::string& eventName, const EventParameters& parameters) {
    Platform::Log::Info("Debug Analytics: <color=green>" + DebugLogText(eventName, &parameters) + "</color>");
}

void DebugLogAnalyticsInstaller::InstallBindings() {
    Container().Bind<IAnalyticsPlatform, DebugLogAnalyticsPlatform>().AsSingle();
}

}  // namespace Corvid::Analytics
