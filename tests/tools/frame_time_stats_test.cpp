// Frame-time order statistics: nearest rank, whatever order the frames came in, within half a
// bucket of the frame at that rank; the worst frame and the slow frames exact.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "tools/frame_time_stats.h"

namespace {

using Orvane::Tools::FrameTimeStats;

FrameTimeStats Shuffled(std::vector<double> values, double budgetMs = 0.0) {
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    FrameTimeStats stats(budgetMs);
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
    std::vector<double> spike(1000, 16.0);
    spike[500] = 250.0;  // one stall in a thousand frames is no 99th-percentile frame
    std::vector<double> twoPercentSlow(100, 16.0);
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
        // Half a bucket: 1/256 of the value. The next rank's frame is at least 1 % away in every case.
        EXPECT_NEAR(summary.medianMs, c.median, c.median / 256.0);
        EXPECT_NEAR(summary.p99Ms, c.p99, c.p99 / 256.0);
        EXPECT_DOUBLE_EQ(summary.worstMs, c.worst);
    }
}

TEST(FrameTimeStats, CountsFramesOverTheBudgetAndReportsNothingForNoFrames) {
    EXPECT_EQ(Shuffled({16.0, 16.7, 25.0, 25.1, 40.0}, 25.0).Summary().slowFrames, 2u);  // over, not at
    EXPECT_EQ(Shuffled({16.0, 16.7, 25.0, 25.1, 40.0}).Summary().slowFrames, 0u);
    auto none = FrameTimeStats(16.0).Summary();
    EXPECT_EQ(none.frames, 0u);
    EXPECT_EQ(none.worstMs, 0.0);
}

// The histogram's ends: a 0 ms step (a coarse clock) and an hour-long stall land in the end buckets
// and still read back as what was measured, and a one-frame median is that frame exactly.
TEST(FrameTimeStats, FramesBeyondTheBucketsStayWithinWhatWasMeasured) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        double median, p99, worst;
    };
    std::vector<double> zeros(100, 0.0);
    zeros.back() = 3.6e6;
    const Case cases[] = {
        {"all zero", {0.0, 0.0, 0.0}, 0.0, 0.0, 0.0},
        {"zeros and an hour", zeros, 0.0, 0.0, 3.6e6},
        {"one frame off its bucket's middle", {16.667}, 16.667, 16.667, 16.667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto summary = Shuffled(c.frames).Summary();
        EXPECT_DOUBLE_EQ(summary.medianMs, c.median);
        EXPECT_DOUBLE_EQ(summary.p99Ms, c.p99);
        EXPECT_DOUBLE_EQ(summary.worstMs, c.worst);
    }
}

// A million frames spread over orders of magnitude: every figure stays within half a bucket of
// the sorted frames' own.
TEST(FrameTimeStats, LongRunMatchesTheSortedFramesWithinHalfABucket) {
    std::mt19937 random(11);
    std::lognormal_distribution<double> spread(0.0, 1.5);
    std::vector<double> frames(1'000'000);
    for (auto& f : frames) f = 0.002 * spread(random);
    FrameTimeStats stats;
    for (double f : frames) stats.Add(f);
    std::sort(frames.begin(), frames.end());
    auto summary = stats.Summary();
    EXPECT_EQ(summary.frames, frames.size());
    const double median = frames[frames.size() / 2 - 1], p99 = frames[size_t(0.99 * double(frames.size())) - 1];
    EXPECT_NEAR(summary.medianMs, median, median / 256.0);
    EXPECT_NEAR(summary.p99Ms, p99, p99 / 256.0);
    EXPECT_DOUBLE_EQ(summary.worstMs, frames.back());
}

}  // namespace
