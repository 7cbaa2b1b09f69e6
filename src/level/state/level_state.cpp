#include "level/state/level_state_tracker.h"

#include "level/state/level_signals.h"

namespace Orvane::Levels {

const char* ToString(LevelState state) {
    switch (state) {
        case LevelState::None: return "None";
        case LevelState::Preparing: return "Preparing";
        case LevelState::Prepared: return "Prepared";
        case LevelState::Started: return "Started";
        case LevelState::Completing: return "Completing";
        case LevelState::Failing: return "Failing";
        case LevelState::Completed: return "Completed";
        case LevelState::Failed: return "Failed";
    }
    return "Unknown";
}

// Subscribed when the tracker is made, NonLazy, ahead of the level loop's rows in the installer: a
// preparation that completes inside its own PrepareLevel call fires LevelReadyToStart before
// PrepareLevel's later subscribers run, and must end Prepared.
LevelStateTracker::LevelStateTracker(Platform::SignalBus& bus) : bus(bus) {
    Track<PrepareLevel>(LevelState::Preparing);
    Track<LevelReadyToStart>(LevelState::Prepared);
    Track<LevelStarted>(LevelState::Started);
    Track<LevelCompleting>(LevelState::Completing);
    Track<LevelFailing>(LevelState::Failing);
    Track<LevelCompleted>(LevelState::Completed);
    Track<LevelFailed>(LevelState::Failed);
}

template <class S>
void LevelStateTracker::Track(LevelState state) {
    subscriptions.push_back(bus.Subscribe<S>([this, state] { SetStateTo(state); }));
}

void LevelStateTracker::SetStateTo(LevelState state) {
    auto old = current;
    previous = current;
    current = state;
    if (state != old) levelStateChanged.Invoke(old, state);
}

}  // namespace Orvane::Levels
