#pragma once
// Frame times of a run and their order statistics: median, 99th percentile and worst, by nearest
// rank. The frames are counted in a fixed histogram, so the memory does not grow with the run: a
// percentile is the middle of the bucket its frame fell in, within half a bucket (1/256 of the
// value) of that frame; the worst frame and the frames over the budget are counted exactly.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Orvane::Tools {

struct FrameTimeSummary {
    std::size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double worstMs = 0.0;
    std::size_t slowFrames = 0;  // longer than the budget the statistics were made with
};

class FrameTimeStats {
public:
    // Buckets are 1/128 of an octave wide, from MinMs to MaxMs; frames outside fall in the end ones.
    static constexpr int BucketsPerOctave = 128;
    static constexpr int Octaves = 34;
    static constexpr double MinMs = 1.0 / (1 << 14);  // about 61 ns
    static constexpr double MaxMs = double(1 << 20);  // about 17 minutes

    // `budgetMs` counts the frames above it (0: none counted).
    explicit FrameTimeStats(double budgetMs = 0.0) : budgetMs(budgetMs) {}

    void Add(double milliseconds);
    std::size_t Count() const { return frames; }
    // All zero when nothing was added.
    FrameTimeSummary Summary() const;

private:
    static constexpr int BucketCount = BucketsPerOctave * Octaves;

    double budgetMs;
    std::array<std::uint64_t, BucketCount> buckets{};
    std::size_t frames = 0;
    std::size_t slowFrames = 0;
    double lowestMs = 0.0;  // exact, to keep a bucket's middle within what was measured
    double worstMs = 0.0;
};

}  // namespace Orvane::Tools
