#include "game/analytics/fps_counter.h"

#include <algorithm>

namespace Orvane::Game::Analytics {

namespace {

// Ranks counted from 1 within a window of FramesPerWindow frames.
constexpr int MedianRank = 600;
constexpr int Percentile80Rank = 960;
constexpr int Percentile95Rank = 1140;
constexpr float MillisecondsPerSecond = 1000.0f;

}  // namespace

void FrameTimeWindow::Record(float seconds) {
    if (IsFull()) return;  // a full window waits for Analyze and Clear
    this->seconds[size_t(frames)] = seconds;
    sum += seconds;
    ++frames;
}

FPSAnalyzed FrameTimeWindow::Analyze() const {
    // Ordered once a window, on the stack: 1200 floats.
    auto sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    auto ms = [&sorted](int rank) { return sorted[size_t(rank) - 1] * MillisecondsPerSecond; };
    return FPSAnalyzed{
        .AvgFrameLenght = static_cast<float>(sum / FramesPerWindow) * MillisecondsPerSecond,
        .MaxFrameLenght = ms(FramesPerWindow),
        .MedianFrameLenght = ms(MedianRank),
        .PercentileFrameLenght80 = ms(Percentile80Rank),
        .PercentileFrameLenght95 = ms(Percentile95Rank),
    };
}

void FrameTimeWindow::Clear() {
    sum = 0.0;
    frames = 0;
}

void FPSCounter::Update() {
    if (window.IsFull()) {
        const auto analyzed = window.Analyze();
        window.Clear();
        signalBus->Fire(analyzed);
    }
    window.Record(time->unscaledDeltaTime);
}

}  // namespace Orvane::Game::Analytics
