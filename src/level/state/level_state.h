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
    virtual ~ILevelStateProvider() = default;
    virtual Platform::Sink<LevelState, LevelState> OnStateChanged() = 0;  // from, to
    virtual LevelState CurrentState() const = 0;
};

class LevelStateTracker final : public ILevelStateProvider, public Platform::IInitializable {
public:
    explicit LevelStateTracker(Platform::SignalBus& bus) : bus(bus) {}

    void Initialize() override;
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
