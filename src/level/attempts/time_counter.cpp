/*
 * Maps level signals to clock calls; a level start resets the play-time clock and also lifts a
 * pause left by an earlier fail or ending.
 */
#include "level/attempts/time_counter.h"

#include "level/state/level_signals.h"

namespace Orvane::Levels {

void TimeCounterController::Initialize() {
    subscriptions.push_back(bus.Subscribe<LevelStarted>([this] { gamePlay.Init(); }));
    subscriptions.push_back(bus.Subscribe<ProcessFail>([this] { gamePlay.Pause(); }));
    subscriptions.push_back(bus.Subscribe<ILevelEnding>([this] { gamePlay.Pause(); }));
    total.Init();
}

}  // namespace Orvane::Levels
