/*
 * Registers the level flow's signal types on the bus it is given; it neither fires nor subscribes.
 */
#include "level/state/level_signals.h"

#include "platform/di.h"

namespace Orvane::Levels {

void DeclareLevelSignals(Platform::SignalBus& bus) {
    bus.DeclareSignal<SwitchingToHome>();
    bus.DeclareSignalWithInterfaces<PrepareLevel>();
    bus.DeclareSignal<LevelReadyToStart>();
    bus.DeclareSignal<SkippingHome>();
    bus.DeclareSignal<SwitchingToGame>();
    bus.DeclareSignal<LevelStarted>();
    bus.DeclareSignal<LevelCompleting>();
    bus.DeclareSignal<LevelFailing>();
    bus.DeclareSignal<ProcessFail>();
    bus.DeclareSignal<LevelCompleted>();
    bus.DeclareSignal<LevelFailed>();
    bus.DeclareSignal<LevelRestarting>();
    // The base types are declared as signals of their own because subscribers such as
    // ReviveController listen for ILevelEnding directly.
    bus.DeclareSignal<ILevelEnding>();
    bus.DeclareSignal<ILevelEnded>();
}

}  // namespace Orvane::Levels
