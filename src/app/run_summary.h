#pragma once
// The closing summary a run prints: with the bot, one line per level that ended and the totals;
// always, the frame-time statistics of the run.

#include <string>

#include "game/splotter.h"
#include "tools/tools.h"

namespace Splotter {

// A windowed frame longer than this missed its turn at 60 frames a second.
inline constexpr double SlowFrameMs = 1.5 * 1000.0 / 60.0;

// `record` may be null (no bot). `cpuTime`: the frames are the CPU time of each step (headless),
// else the real time of each turn of the loop.
std::string RunSummary(const Orvane::Splotter::AutoPlayRecord* record, const Orvane::Tools::FrameTimeSummary& frames,
                       bool cpuTime);

}  // namespace Splotter
