#pragma once
// Linear or not, measured in the build at hand: how much longer `run(large)` takes than `run(small)`.
// Near large/small for linear work, near its square for quadratic work, whatever the optimisation
// level or sanitizers. The small run is timed three times and the fastest counts, so noise on the
// short run does not inflate the ratio.

#include <algorithm>
#include <chrono>
#include <functional>

namespace Testing {

inline double TimeGrowth(const std::function<void(int)>& run, int small, int large) {
    auto time = [&](int n) {
        auto started = std::chrono::steady_clock::now();
        run(n);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    double fastest = time(small);
    for (int i = 0; i < 2; ++i) fastest = std::min(fastest, time(small));
    return time(large) / std::max(fastest, 1e-6);
}

}  // namespace Testing
