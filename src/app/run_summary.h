#pragma once
// The closing summary a run prints: with the bot, one line per level that ended and the totals;
// always, the frame-time statistics of the run.

#include <optional>
#include <string>

#include "game/splotter.h"
#include "tools/tools.h"

namespace Splotter {

// What the save file holds as far as this run knows: the level of the last write the save worker
// confirmed, and whether the newest write it reported failed.
struct SavedOnDisk {
    std::optional<int> level;      // absent: no write was confirmed
    bool lastWriteFailed = false;
};

// A windowed frame longer than this missed its turn at 60 frames a second.
inline constexpr double SlowFrameMs = 1.5 * 1000.0 / 60.0;

// `record` may be null (no bot). `cpuTime`: the frames are the CPU time of each step (headless),
// else the real time of each turn of the loop. The saved level is the one on disk, never the one in
// memory; a failed last write is said.
std::string RunSummary(const Orvane::Splotter::AutoPlayRecord* record, const SavedOnDisk& saved,
                       const Orvane::Tools::FrameTimeSummary& frames, bool cpuTime);

}  // namespace Splotter
