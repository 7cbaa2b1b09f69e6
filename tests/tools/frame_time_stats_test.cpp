// Frame-time order statistics: nearest rank, whatever order the frames came in.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "tools/frame_time_stats.h"

namespace {

using Orvane::Tools::FrameTimeStats;

// The fixed seed mixes the frames the same way on each run, so a summary that relied on arrival
// order would fail repeatably.
FrameTimeStats Shuffled(std::vector<double> values) {
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    FrameTimeStats stats;
    for (double v : values) stats.Add(v);
    return stats;
}

TEST(FrameTimeStats, MedianPercentileAndWorstAreMeasuredFramesByNearestRank) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        double median, p99, worst;
    };
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.0);  // 1 .. 100 ms
    // The 99th percentile of 1000 frames is the 990th in sorted order, still 16; only the worst
    // frame shows the 250.
    std::vector<double> spike(1000, 16.0);
    spike[500] = 250.0;  // one stall in a thousand frames is no 99th-percentile frame
    std::vector<double> twoPercentSlow(100, 16.0);
    // Sorted, the two slow frames take places 99 and 100, so the 99th percentile is already 40.
    std::fill_n(twoPercentSlow.begin(), 2, 40.0);
    const Case cases[] = {
        {"one frame", {5.0}, 5.0, 5.0, 5.0},
        {"even count: the lower middle", {1.0, 2.0, 3.0, 4.0}, 2.0, 4.0, 4.0},
        {"1 to 100", hundred, 50.0, 99.0, 100.0},
        {"a single stall", spike, 16.0, 16.0, 250.0},
        {"two slow frames in a hundred", twoPercentSlow, 16.0, 40.0, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto summary = Shuffled(c.frames).Summary();
        EXPECT_EQ(summary.frames, c.frames.size());
        // Exact comparison works because each result is one of the measured frames: 1, 2, 3, 4 has
        // the median 2, not an average of 2.5.
        EXPECT_DOUBLE_EQ(summary.medianMs, c.median);
        EXPECT_DOUBLE_EQ(summary.p99Ms, c.p99);
        EXPECT_DOUBLE_EQ(summary.worstMs, c.worst);
    }
}

TEST(FrameTimeStats, CountsFramesOverTheBudgetAndReportsNothingForNoFrames) {
    // Only 25.1 and 40.0 exceed a budget of 25.0. Without a budget no frame counts as slow.
    auto stats = Shuffled({16.0, 16.7, 25.0, 25.1, 40.0});
    EXPECT_EQ(stats.Summary(25.0).slowFrames, 2u);  // over, not at
    EXPECT_EQ(stats.Summary().slowFrames, 0u);
    auto none = FrameTimeStats().Summary(16.0);
    EXPECT_EQ(none.frames, 0u);
    EXPECT_EQ(none.worstMs, 0.0);
}

}  // namespace
