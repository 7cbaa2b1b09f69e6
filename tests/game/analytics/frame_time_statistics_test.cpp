// Frame-time statistics: the five figures of a window from a known set of frame times, and the
// counter in a running engine, which closes a window of 1200 frames on the frame after it and
// starts the next one empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/analytics/fps_counter.h"
#include "support/harness.h"

namespace FrameTimeTest {

using Orvane::Game::Analytics::FPSAnalyzed;
using Orvane::Game::Analytics::FPSCounter;
using Orvane::Game::Analytics::FrameTimeWindow;

// 1 ms to 1200 ms, each once, in a shuffled order: the k-th smallest is k ms, so a rank one off
// shows as a millisecond off.
std::vector<float> DistinctFrameTimes() {
    std::vector<float> seconds;
    for (int ms = 1; ms <= FrameTimeWindow::FramesPerWindow; ++ms) seconds.push_back(static_cast<float>(ms) / 1000.0f);
    std::shuffle(seconds.begin(), seconds.end(), std::mt19937(7));
    return seconds;
}

void ExpectStatistics(const FPSAnalyzed& s, float avg, float max, float median, float p80, float p95) {
    EXPECT_NEAR(s.AvgFrameLenght, avg, 1e-3);
    EXPECT_NEAR(s.MaxFrameLenght, max, 1e-3);
    EXPECT_NEAR(s.MedianFrameLenght, median, 1e-3);
    EXPECT_NEAR(s.PercentileFrameLenght80, p80, 1e-3);
    EXPECT_NEAR(s.PercentileFrameLenght95, p95, 1e-3);
}

TEST(FrameTimeWindow, FiguresAreTheRanksOfTheWindowInMilliseconds) {
    FrameTimeWindow window;
    for (float s : DistinctFrameTimes()) {
        EXPECT_FALSE(window.IsFull());
        window.Record(s);
    }
    ASSERT_TRUE(window.IsFull());
    // Average of 1..1200 is 600.5; ranks 1200, 600, 960 and 1140.
    ExpectStatistics(window.Analyze(), 600.5f, 1200.0f, 600.0f, 960.0f, 1140.0f);

    // A cleared window holds nothing of the last one.
    window.Clear();
    EXPECT_FALSE(window.IsFull());
    for (int i = 0; i < FrameTimeWindow::FramesPerWindow; ++i) window.Record(i < 600 ? 0.010f : 0.030f);
    ExpectStatistics(window.Analyze(), 20.0f, 30.0f, 10.0f, 30.0f, 30.0f);
}

TEST(FrameTimeWindow, EqualFramesGiveThatFrameTimeForEveryFigure) {
    FrameTimeWindow window;
    const float step = 1.0f / 60.0f;
    for (int i = 0; i < FrameTimeWindow::FramesPerWindow; ++i) window.Record(step);
    const auto s = window.Analyze();
    for (float figure : {s.AvgFrameLenght, s.MaxFrameLenght, s.MedianFrameLenght, s.PercentileFrameLenght80,
                         s.PercentileFrameLenght95})
        EXPECT_FLOAT_EQ(figure, step * 1000.0f);
}

// The counter on an object of a running engine, its signal recorded with the frame it came in.
class CountedFrames : public ::testing::Test {
protected:
    CountedFrames() {
        bus.DeclareSignal<FPSAnalyzed>();
        auto& object = test.Engine().Scenes().Persistent().CreateObject("FPSCounter");
        object.AddComponent<FPSCounter>().Inject(bus, test.Engine().GetTime());
        received = bus.Subscribe<FPSAnalyzed>([this](const FPSAnalyzed& s) { analyzed.push_back({test.Frame(), s}); });
    }
    // One frame per duration.
    void Frames(const std::vector<float>& seconds) {
        for (float s : seconds) test.Engine().Step(s);
    }

    struct Received {
        long frame;
        FPSAnalyzed statistics;
    };
    Testing::TestEngine test;
    Platform::SignalBus bus;
    Platform::Connection received;
    std::vector<Received> analyzed;
};

TEST_F(CountedFrames, AWindowIsAnalysedOnTheFrameAfterItsLastAndTheNextStartsEmpty) {
    Frames(DistinctFrameTimes());
    EXPECT_TRUE(analyzed.empty()) << "1200 frames recorded, none analysed yet";
    const long lastOfFirstWindow = test.Frame();

    // The second window: all at 25 ms. Its first frame closes the first window.
    Frames(std::vector<float>(FrameTimeWindow::FramesPerWindow, 0.025f));
    ASSERT_EQ(analyzed.size(), 1u);
    EXPECT_EQ(analyzed[0].frame, lastOfFirstWindow + 1);
    ExpectStatistics(analyzed[0].statistics, 600.5f, 1200.0f, 600.0f, 960.0f, 1140.0f);

    test.Engine().Step(0.025f);
    ASSERT_EQ(analyzed.size(), 2u);
    ExpectStatistics(analyzed[1].statistics, 25.0f, 25.0f, 25.0f, 25.0f, 25.0f);
}

}  // namespace FrameTimeTest
