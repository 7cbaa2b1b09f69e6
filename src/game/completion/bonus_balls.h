#pragma once
// The end of a level won by using every ball: once no sector is left in play, the balls still in
// the weapon leave by themselves, one every Interval seconds, up past where the disc was, each worth
// the score config's ball bonus; the last one's reload ends the queue, and the completion checker
// completes the level as usual. Taps are off meanwhile. Stepped on the frame time, not the clock.

#include "game/config/splotter_config.h"
#include "game/level_view/level_view.h"
#include "input/input.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/canvas.h"

namespace Orvane::Splotter {

class BonusBallsRun final : public Platform::IInitializable, public Platform::ITickable {
public:
    static constexpr float Interval = 0.12f;  // seconds between two balls
    static constexpr float Overshoot = 4.0f;  // how far past the disc's top the balls fly

    BonusBallsRun(Platform::SignalBus& signalBus, ILevelViewProvider& levelViewProvider, Levels::ILevelProvider& levelProvider,
                  Levels::ILevelStateProvider& levelStateProvider, Orvane::Input::IInputProvider& inputProvider,
                  const SplotterConfig& config, const Platform::FrameTime& time)
        : signalBus(signalBus), levelViewProvider(levelViewProvider), levelProvider(levelProvider),
          levelStateProvider(levelStateProvider), inputProvider(inputProvider), config(config), time(time) {}

    void Initialize() override;
    void Tick() override;
    bool Running() const { return running; }

private:
    bool ShouldStart() const;
    void SpendOne();

    Platform::SignalBus& signalBus;
    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    Levels::ILevelStateProvider& levelStateProvider;
    Orvane::Input::IInputProvider& inputProvider;
    const SplotterConfig& config;
    const Platform::FrameTime& time;
    Platform::Connection started;
    bool running = false;
    float untilNext = 0.0f;
    int spent = 0;
};

// "+N" for the last bonus ball and "Bonus N" for the level's total, shown while balls are spent.
class BonusLabel final : public Platform::Component, public Platform::InjectedByMethod<BonusLabel> {
public:
    Platform::Text* label = nullptr;  // authored

    void Inject(Platform::SignalBus& bus) { signalBus = &bus; }

protected:
    void Start() override;
    void OnDestroy() override { spentBall.Disconnect(); }

private:
    Platform::SignalBus* signalBus = nullptr;
    Platform::Connection spentBall;
    int total = 0;
};

}  // namespace Orvane::Splotter
