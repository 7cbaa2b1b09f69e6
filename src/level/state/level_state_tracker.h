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

    Platform::Connection SubscribeStateChanged(StateChangedHandler handler) override {
        return LevelStateChanged.Subscribe(std::move(handler));
    }
    LevelState CurrentState() const override { return current; }
    LevelState PreviousState() const { return previous; }
    // Setting the state it already has moves PreviousState to it and raises nothing.
    void SetStateTo(LevelState state);

    Platform::Event<LevelState, LevelState> LevelStateChanged;

private:
    template <class S>
    void Track(LevelState state);

    Platform::SignalBus& bus;
    LevelState previous = LevelState::None;
    LevelState current = LevelState::None;
    std::vector<Platform::Connection> subscriptions;
};

}  // namespace Orvane::Levels
