/*
 * Keeps two counters in step with the level signals and schedules a save after each change.
 * Entering a level through SwitchingToGame raises both; completing one clears only the current
 * attempt. Serialize() and Deserialize() carry them to and from the save.
 */
#include "level/attempts/attempt_provider.h"

#include "level/state/level_signals.h"
#include "platform/util.h"

namespace Orvane::Levels {

void AttemptProvider::OnInitialize() {
    subscriptions.push_back(bus.Subscribe<SwitchingToGame>([this] { CountStart(); }));
    subscriptions.push_back(bus.Subscribe<LevelCompleting>([this] { ResetAttempts(); }));
}

void AttemptProvider::CountStart() {
    constexpr int most = std::numeric_limits<int>::max() - 1;
    // Stops at the limit instead of overflowing; CheckSave() clamps to the same range.
    currentAttempt = Platform::SaturatingAdd(currentAttempt, 1, 0, most);
    overallStartedLevels = Platform::SaturatingAdd(overallStartedLevels, 1, 0, most);
    ScheduleSave();
}

void AttemptProvider::ResetAttempts() {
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
