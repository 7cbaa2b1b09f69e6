#include "game/analytics/fps_counter.h"

namespace Orvane::Game::Analytics {

namespace {

// Ranks counted from 1 within a window of FramesPerWindow frames.
constexpr int MedianRank = 600;
constexpr int Percentile80Rank = 960;
constexpr int Percentile95Rank = 1140;
constexpr float MillisecondsPerSecond = 1000.0f;

}  // namespace

void FrameTimeWindow::Record(float seconds) {
    tree.Insert(seconds);
    sum += seconds;
    ++frames;
}

FPSAnalyzed FrameTimeWindow::Analyze() const {
    auto ms = [this](int rank) { return tree.FindKthSmallest(rank) * MillisecondsPerSecond; };
    return FPSAnalyzed{
        .AvgFrameLenght = static_cast<float>(sum / FramesPerWindow) * MillisecondsPerSecond,
        .MaxFrameLenght = ms(FramesPerWindow),
        .MedianFrameLenght = ms(MedianRank),
        .PercentileFrameLenght80 = ms(Percentile80Rank),
        .PercentileFrameLenght95 = ms(Percentile95Rank),
    };
}

void FrameTimeWindow::Clear() {
    // Moved out so the tree's own destructor takes it apart: steady frames make one long chain.
    { auto old = std::move(tree); }
    tree = Tools::BST::RankedBST<float>();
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
