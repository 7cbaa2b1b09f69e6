#pragma once
// The level flow signals. Those that implement an interface signal reach its subscribers too when
// fired with interfaces.

#include "level/level.h"

namespace Platform {
class SignalBus;
template <class... I>
struct SignalInterfaces;  // complete wherever the bus fires: an interface list is only ever read there
}  // namespace Platform

namespace Orvane::Levels {

using Platform::SignalInterfaces;

struct ILevelEnding {};  // LevelCompleting, LevelFailing, LevelRestarting
struct ILevelEnded {};   // LevelCompleted, LevelFailed

struct SwitchingToHome {};
struct PrepareLevel {
    Level level;
};
struct LevelReadyToStart {
    Level level;
};
struct SkippingHome {};
struct SwitchingToGame {};
struct LevelStarted {};
struct LevelCompleting : ILevelEnding {
    using Interfaces = SignalInterfaces<ILevelEnding>;
};
struct LevelFailing : ILevelEnding {
    using Interfaces = SignalInterfaces<ILevelEnding>;
};
struct ProcessFail {};
struct LevelCompleted : ILevelEnded {
    using Interfaces = SignalInterfaces<ILevelEnded>;
};
struct LevelFailed : ILevelEnded {
    using Interfaces = SignalInterfaces<ILevelEnded>;
};
struct LevelRestarting : ILevelEnding {
    using Interfaces = SignalInterfaces<ILevelEnding>;
};

// Declares every level signal on the bus (the level framework's installer calls it).
void DeclareLevelSignals(Platform::SignalBus& bus);

}  // namespace Orvane::Levels
