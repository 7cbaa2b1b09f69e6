#include "level/state/level_state.h"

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

// Ahead of the signal's other subscribers: a preparation that completes inside its own PrepareLevel
// call fires LevelReadyToStart before PrepareLevel's later subscribers run, and must end Prepared.
template <class S>
void LevelStateTracker::Track(LevelState state) {
    subscriptions.push_back(bus.SubscribeFirst<S>([this, state] { SetStateTo(state); }));
}

void LevelStateTracker::Initialize() {
    Track<PrepareLevel>(LevelState::Preparing);
    Track<LevelReadyToStart>(LevelState::Prepared);
    Track<LevelStarted>(LevelState::Started);
    Track<LevelCompleting>(LevelState::Completing);
    Track<LevelFailing>(LevelState::Failing);
    Track<LevelCompleted>(LevelState::Completed);
    Track<LevelFailed>(LevelState::Failed);
}

void LevelStateTracker::SetStateTo(LevelState state) {
    auto old = current;
    previous = current;
    current = state;
    if (state != old) levelStateChanged.Invoke(old, state);
}

}  // namespace Orvane::Levels
