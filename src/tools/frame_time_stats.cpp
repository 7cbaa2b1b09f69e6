/*
 * Condenses the recorded frame times into median, 99th percentile, worst and slow-frame count.
 */
#include "tools/frame_time_stats.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Tools {

FrameTimeSummary FrameTimeStats::Summary(double budgetMs) const {
    FrameTimeSummary summary;
    summary.frames = samples.size();
    if (samples.empty()) return summary;
    // Sorts a copy, so the recorded order stays as it was.
    auto sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the k-th smallest with k = ceil(p * n), counted from 1.
    auto rank = [&](double p) { return sorted[std::size_t(std::max(1.0, std::ceil(p * double(sorted.size())))) - 1]; };
    // With 10 samples the median is the 5th smallest, and p99 takes rank ceil(9.9) = 10, the worst
    // one.
    summary.medianMs = rank(0.5);
    summary.p99Ms = rank(0.99);
    summary.worstMs = sorted.back();
    // A frame exactly on budget is not slow, because upper_bound skips equal values.
    if (budgetMs > 0.0)
        summary.slowFrames = std::size_t(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), budgetMs));
    return summary;
}

}  // namespace Orvane::Tools
