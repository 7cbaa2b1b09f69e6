#pragma once
// Smoke mode: with SPLOTTER_BENCH_SMOKE set, every benchmark runs once and briefly, so that
// scripts/test can prove each still runs. Counts and times fixed in a registration go through these.

#include <cstdint>
#include <cstdlib>

namespace Bench {

inline bool Smoke() {
    static const bool on = [] {
        const char* value = std::getenv("SPLOTTER_BENCH_SMOKE");
        return value && *value && *value != '0';
    }();
    return on;
}
inline std::int64_t Iterations(std::int64_t measured) { return Smoke() ? 1 : measured; }
inline double MinTime(double seconds) { return Smoke() ? 0.001 : seconds; }

}  // namespace Bench
