/*
 * Keeps two start counters in step with level signals and the save. Each signal handler changes
 * the counters and then schedules a save; Serialize copies them out and Deserialize puts them
 * back.
 */
#include "level/attempts/attempt_provider.h"

#include "level/state/level_signals.h"

namespace Orvane::Levels {

void AttemptProvider::OnInitialize() {
    subscriptions.push_back(bus.Subscribe<SwitchingToGame>([this] { CountStart(); }));
    subscriptions.push_back(bus.Subscribe<LevelCompleting>([this] { ResetAttempts(); }));
}

void AttemptProvider::CountStart() {
    ++currentAttempt;
    ++overallStartedLevels;
    ScheduleSave();
}

void AttemptProvider::ResetAttempts() {
    // Only the current count is cleared; the overall count carries on across wins.
    currentAttempt = 0;
    ScheduleSave();
}

LastAttemptSave AttemptProvider::Serialize() {
    LastAttemptSave save;
    save.OverallStartedLevels = overallStartedLevels;
    save.Attempt = currentAttempt;
    return save;
}

void AttemptProvider::Deserialize(const LastAttemptSave& save, Corvid::Saves::SaveTime) {
    overallStartedLevels = save.OverallStartedLevels;
    currentAttempt = save.Attempt;
}

}  // namespace Orvane::Levels
