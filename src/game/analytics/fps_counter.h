#pragma once
// Frame-time statistics: every 1200 frames, the average, worst, median, 80th and 95th percentile
// frame length of that window, raised as FPSAnalyzed. Frames count whatever the game is doing.

#include <array>

#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Game::Analytics {

// One window's statistics, in milliseconds.
struct FPSAnalyzed {
    float AvgFrameLenght = 0.0f;
    float MaxFrameLenght = 0.0f;
    float MedianFrameLenght = 0.0f;
    float PercentileFrameLenght80 = 0.0f;
    float PercentileFrameLenght95 = 0.0f;
};

// The frames of one window in a fixed array: recording a frame is one store, and the window is
// ordered only once, when it is analysed. Nothing is allocated after construction.
class FrameTimeWindow {
public:
    static constexpr int FramesPerWindow = 1200;

    bool IsFull() const { return frames == FramesPerWindow; }
    void Record(float seconds);
    // Only for a full window: the ranks are fixed to its 1200 frames.
    FPSAnalyzed Analyze() const;
    void Clear();

private:
    std::array<float, FramesPerWindow> seconds{};
    double sum = 0.0;  // seconds; a double keeps 1200 additions exact enough for the average
    int frames = 0;
};

// Placed in the game scene. Each frame it first closes a full window (raising FPSAnalyzed and
// starting over), then records this frame's unscaled duration.
class FPSCounter final : public Platform::Component, public Platform::InjectedByMethod<FPSCounter> {
public:
    void Inject(Platform::SignalBus& bus, const Platform::FrameTime& frameTime) {
        signalBus = &bus;
        time = &frameTime;
    }

protected:
    void Awake() override { window.Clear(); }
    void Update() override;

private:
    Platform::SignalBus* signalBus = nullptr;
    const Platform::FrameTime* time = nullptr;
    FrameTimeWindow window;
};

}  // namespace Orvane::Game::Analytics
