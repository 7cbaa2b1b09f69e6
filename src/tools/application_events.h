#pragma once
// Relays of the application's pause, focus and quit events to services that are not components.

#include "platform/engine.h"
#include "platform/util.h"

namespace Orvane::Tools {

// Pause and quit. Logs "Application paused <color=blue>{0}</color>" and "Application quitting".
class PauseTracker : public Platform::Component {
public:
    explicit PauseTracker(Platform::Application& app) : app(app) {}

    Platform::Sink<bool> ApplicationPause() { return applicationPause; }  // true: paused
    Platform::Sink<> ApplicationQuitting() { return applicationQuitting; }

protected:
    void Awake() override;
    void OnDestroy() override;

    Platform::Application& app;
    Platform::Connection pauseConnection;
    Platform::Connection quitConnection;
    Platform::Event<bool> applicationPause;
    Platform::Event<> applicationQuitting;
};

}  // namespace Orvane::Tools

namespace Corvid::Utils {

// Pause, quit and focus ("Application has focus {0}").
class ApplicationEventsTracker final : public Orvane::Tools::PauseTracker {
public:
    using PauseTracker::PauseTracker;
    Platform::Sink<bool> ApplicationFocus() { return applicationFocus; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Connection focusConnection;
    Platform::Event<bool> applicationFocus;
};

}  // namespace Corvid::Utils
