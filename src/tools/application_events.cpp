/*
 * Logs the application's pause, quit and focus changes and passes them on through the trackers'
 * own events. Each handler logs first and then invokes the event, so the log line precedes
 * whatever the listeners do.
 */
#include "tools/application_events.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Tools {
namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

void PauseTracker::Awake() {
    pauseConnection = app.pauseChanged.Subscribe([this](bool paused) {
        Platform::Log::Info(fmt::format("Application paused <color=blue>{0}</color>", Flag(paused)));
        ApplicationPause.Invoke(paused);
    });
    quitConnection = app.quitting.Subscribe([this] {
        Platform::Log::Info("Application quitting");
        ApplicationQuitting.Invoke();
    });
}

// The handlers capture this, so they must not stay subscribed once the component is gone.
void PauseTracker::OnDestroy() {
    pauseConnection.Disconnect();
    quitConnection.Disconnect();
}

}  // namespace Orvane::Tools

namespace Corvid::Utils {

void ApplicationEventsTracker::Awake() {
    // This override replaces the base version, so without the call pause and quit would never be
    // subscribed.
    PauseTracker::Awake();
    focusConnection = app.focusChanged.Subscribe([this](bool focused) {
        Platform::Log::Info(fmt::format("Application has focus {0}", focused ? "True" : "False"));
        ApplicationFocus.Invoke(focused);
    });
}

void ApplicationEventsTracker::OnDestroy() {
    PauseTracker::OnDestroy();
    focusConnection.Disconnect();
}

}  // namespace Corvid::Utils
