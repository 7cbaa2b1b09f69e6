#pragma once
// The two commands that put a level in place: one asks for the current level and holds its sequence
// until the level is ready; the other hands the level to the level parent and announces readiness.
// The game scene's parent registers when it starts, which may be frames after the scene loaded, so
// the load waits for it to register rather than assuming it has.

#include "core/core.h"
#include "level/configs/level_provider.h"
#include "level/loading/level_parent.h"
#include "level/state/level_signals.h"
#include "tools/tools.h"

namespace Orvane::Levels {

class PrepareCurrentLevelCommand final : public Corvid::Command {
public:
    PrepareCurrentLevelCommand(ILevelProvider& levelProvider, Platform::SignalBus& signalBus)
        : levelProvider(levelProvider), signalBus(signalBus) {}

protected:
    Platform::Task<> Execute() override;

private:
    ILevelProvider& levelProvider;
    Platform::SignalBus& signalBus;
};

class LoadLevelCommand final : public Corvid::Command {
public:
    LoadLevelCommand(IProvider<ILevelParent>& parents, Platform::SignalBus& signalBus, const PrepareLevel& signal)
        : parents(parents), signalBus(signalBus), level(signal.level) {}

protected:
    Platform::Task<> Execute() override;

private:
    IProvider<ILevelParent>& parents;
    Platform::SignalBus& signalBus;
    const Levels::Level level;
};

}  // namespace Orvane::Levels
