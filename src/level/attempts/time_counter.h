#pragma once
// Play-time clocks: a counter adds the frame's real (unscaled) time while it is not paused. The
// container gives every consumer a new counter, ticked every frame from its creation.
//
// The controller owns two: the play time of the current level (restarted when a level starts,
// stopped when it ends or a fail is being processed) and the time since start-up (never paused).

#include <vector>

#include "level/attempts/counters.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class TimeCounter final : public ITimeCounter, public Platform::ITickable {
public:
    explicit TimeCounter(const Platform::FrameTime& frameTime) : frameTime(frameTime) {}

    float Time() const override { return time; }
    bool IsPaused() const override { return isPaused; }
    void Init() override {
        time = 0.0f;
        isPaused = false;
    }
    void Pause() override { isPaused = true; }
    void Resume() override { isPaused = false; }
    void Tick() override {
        if (!isPaused) time += frameTime.unscaledDeltaTime;
    }

private:
    const Platform::FrameTime& frameTime;
    float time = 0.0f;
    bool isPaused = false;
};

class TimeCounterController final : public ITimeCounterController, public Platform::IInitializable {
public:
    TimeCounterController(Platform::SignalBus& bus, ITimeCounter& gamePlayTimeCounter, ITimeCounter& totalTimeCounter)
        : bus(bus), gamePlay(gamePlayTimeCounter), total(totalTimeCounter) {}

    void Initialize() override;
    ITimeCounter& GamePlayTimeCounter() override { return gamePlay; }
    ITimeCounter& TotalTimeCounter() override { return total; }

private:
    Platform::SignalBus& bus;
    ITimeCounter& gamePlay;
    ITimeCounter& total;
    std::vector<Platform::Connection> subscriptions;
};

}  // namespace Orvane::Levels
