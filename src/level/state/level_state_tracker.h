#pragma once
// The level's state machine, driven by the level signals.

#include <vector>

#include "level/state/level_state.h"
#include "platform/di.h"
#include "platform/util.h"

namespace Orvane::Levels {

class LevelStateTracker final : public ILevelStateProvider {
public:
    explicit LevelStateTracker(Platform::SignalBus& bus);

    Platform::Sink<LevelState, LevelState> OnStateChanged() override { return levelStateChanged; }
    LevelState CurrentState() const override { return current; }
    LevelState PreviousState() const { return previous; }
    // Setting the state it already has moves PreviousState to it and raises nothing.
    void SetStateTo(LevelState state);

private:
    template <class S>
    void Track(LevelState state);

    Platform::SignalBus& bus;
    LevelState previous = LevelState::None;
    LevelState current = LevelState::None;
    std::vector<Platform::Connection> subscriptions;
    Platform::Event<LevelState, LevelState> levelStateChanged;
};

}  // namespace Orvane::Levels
