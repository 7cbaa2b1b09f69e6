#pragma once
// The level's state: one queryable state and a change event (LevelStateTracker drives it from the
// level signals).

#include <functional>

namespace Platform {
template <class... Args>
class Sink;  // platform/util.h: complete wherever a subscriber subscribes
}

namespace Orvane::Levels {

// Each value is a separate bit, but the tracker holds exactly one of them at a time.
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

}  // namespace Orvane::Levels
