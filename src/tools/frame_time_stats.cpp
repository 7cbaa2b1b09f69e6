#include "tools/frame_time_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Orvane::Tools {

namespace {

// A positive double's bits, shifted so that only the exponent and the mantissa's top 7 bits stay,
// grow with the value: consecutive keys are consecutive buckets of 1/128 of an octave.
constexpr int DroppedMantissaBits = 52 - 7;
static_assert(FrameTimeStats::BucketsPerOctave == 1 << 7);

std::uint64_t Key(double ms) { return std::bit_cast<std::uint64_t>(ms) >> DroppedMantissaBits; }
double Lower(std::uint64_t key) { return std::bit_cast<double>(key << DroppedMantissaBits); }

const std::uint64_t MinKey = Key(FrameTimeStats::MinMs);

}  // namespace

void FrameTimeStats::Add(double milliseconds) {
    const double ms = std::clamp(milliseconds, FrameTimeStats::MinMs, FrameTimeStats::MaxMs);  // NaN too
    const auto index = std::min<std::uint64_t>(Key(ms) - MinKey, BucketCount - 1);
    ++buckets[index];
    lowestMs = frames == 0 ? milliseconds : std::min(lowestMs, milliseconds);
    worstMs = frames == 0 ? milliseconds : std::max(worstMs, milliseconds);
    ++frames;
    if (budgetMs > 0.0 && milliseconds > budgetMs) ++slowFrames;
}

FrameTimeSummary FrameTimeStats::Summary() const {
    FrameTimeSummary summary;
    summary.frames = frames;
    if (frames == 0) return summary;
    // Nearest rank: the bucket of the k-th smallest with k = ceil(p * n), counted from 1.
    auto rank = [this](double p) {
        const auto k = std::uint64_t(std::max(1.0, std::ceil(p * double(frames))));
        std::uint64_t seen = 0;
        for (int i = 0; i < BucketCount; ++i) {
            seen += buckets[size_t(i)];
            if (seen >= k) {
                // The end buckets also hold what fell outside the range: their frames are the extremes.
                if (i == 0 && lowestMs < MinMs) return lowestMs;
                if (i == BucketCount - 1) return worstMs;
                const double middle = (Lower(MinKey + std::uint64_t(i)) + Lower(MinKey + std::uint64_t(i) + 1)) / 2.0;
                return std::clamp(middle, lowestMs, worstMs);
            }
        }
        return worstMs;
    };
    summary.medianMs = rank(0.5);
    summary.p99Ms = rank(0.99);
    summary.worstMs = worstMs;
    summary.slowFrames = slowFrames;
    return summary;
}

}  // namespace Orvane::Tools
