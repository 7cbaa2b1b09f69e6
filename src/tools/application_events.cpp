/*
 * Subscribes to the application's events on Awake, logs each one and passes it on through the
 * tracker's own events, until OnDestroy disconnects.
 */
#include "tools/application_events.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Tools {
namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

void PauseTracker::Awake() {
    pauseConnection = app.PauseChanged().Subscribe([this](bool paused) {
        // Logged before the relay, so this line precedes whatever the subscribers log.
        Platform::Log::Info(fmt::format("Application paused <color=blue>{0}</color>", Flag(paused)));
        applicationPause.Invoke(paused);
    });
    quitConnection = app.Quitting().Subscribe([this] {
        Platform::Log::Info("Application quitting");
        applicationQuitting.Invoke();
    });
}

void PauseTracker::OnDestroy() {
    // The handlers capture this, so they must not run once the component is gone.
    pauseConnection.Disconnect();
    quitConnection.Disconnect();
}

}  // namespace Orvane::Tools

namespace Corvid::Utils {

void ApplicationEventsTracker::Awake() {
    // This override replaces the base one; without the call, pause and quit would not be relayed.
    PauseTracker::Awake();
    focusConnection = app.FocusChanged().Subscribe([this](bool focused) {
        Platform::Log::Info(fmt::format("Application has focus {0}", focused ? "True" : "False"));
        applicationFocus.Invoke(focused);
    });
}

void ApplicationEventsTracker::OnDestroy() {
    PauseTracker::OnDestroy();
    focusConnection.Disconnect();
}

}  // namespace Corvid::Utils
