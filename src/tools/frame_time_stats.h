#pragma once
// Frame times of a run and their order statistics: median, 99th percentile and worst, by nearest
// rank (the value below which that share of the frames lies, always one that was measured).

#include <cstddef>
#include <vector>

namespace Orvane::Tools {

struct FrameTimeSummary {
    std::size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double worstMs = 0.0;
    std::size_t slowFrames = 0;  // longer than the budget given to Summary
};

class FrameTimeStats {
public:
    void Reserve(std::size_t frames) { samples.reserve(frames); }
    void Add(double milliseconds) { samples.push_back(milliseconds); }
    std::size_t Count() const { return samples.size(); }

    // All zero when nothing was added. `budgetMs` counts the frames above it (0: none counted).
    FrameTimeSummary Summary(double budgetMs = 0.0) const;

private:
    std::vector<double> samples;  // in the order measured
};

}  // namespace Orvane::Tools
