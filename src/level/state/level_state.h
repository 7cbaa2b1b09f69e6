#pragma once
// The level's state machine, driven by the level signals: one queryable state and a change event.

#include <vector>

#include "platform/di.h"
#include "platform/util.h"

namespace Orvane::Levels {

enum class LevelState : int {
    None = 1,
    Preparing = 2,
    Prepared = 4,
    Started = 8,
    Completing = 16,
    Failing = 32,
    Completed = 64,
    Failed = 128,
};

struct LevelStateExtensions {
    static bool IsEnding(LevelState s) { return s == LevelState::Completing || s == LevelState::Failing; }
    static bool IsEnded(LevelState s) { return s == LevelState::Completed || s == LevelState::Failed; }
};

const char* ToString(LevelState state);

class ILevelStateProvider {
public:
    using StateChangedHandler = std::function<void(LevelState from, LevelState to)>;
    virtual ~ILevelStateProvider() = default;
    [[nodiscard]] virtual Platform::Connection SubscribeStateChanged(StateChangedHandler handler) = 0;
    virtual LevelState CurrentState() const = 0;
};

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
