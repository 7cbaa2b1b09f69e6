#pragma once
// Pausing a level in play. The game clock stops (time scale 0: the disc, the balls, game-time tweens
// and physics all hold), the level's play-time counter stops and the game's input goes quiet;
// resuming puts back the time scale, the counter and the input exactly as they were. Only a started
// level pauses, and a pause is never nested.

#include "input/input.h"
#include "level/attempts/time_counter.h"
#include "level/state/level_state.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class ILevelPause {
public:
    virtual ~ILevelPause() = default;
    virtual bool IsPaused() const = 0;
    virtual bool Pause() = 0;   // false, changing nothing, unless the level is started and running
    virtual void Resume() = 0;  // nothing unless paused
};

class LevelPause final : public ILevelPause {
public:
    LevelPause(Platform::FrameTime& time, ILevelStateProvider& states, ITimeCounterController& counters,
               Orvane::Input::IInputProvider& input)
        : time(time), states(states), counters(counters), input(input) {}

    bool IsPaused() const override { return paused; }
    bool Pause() override;
    void Resume() override;

private:
    Platform::FrameTime& time;
    ILevelStateProvider& states;
    ITimeCounterController& counters;
    Orvane::Input::IInputProvider& input;

    bool paused = false;
    float timeScale = 1.0f;      // as it was when the pause began
    bool inputEnabled = false;   // likewise
    bool counterPaused = false;  // likewise
};

}  // namespace Orvane::Levels
