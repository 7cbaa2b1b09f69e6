/*
 * Builds the closing text of a run from the bot's record, the state of the save file and the frame
 * statistics. Each part is added only when it has something to tell, so the text may be empty.
 */
#include "app/run_summary.h"

#include <fmt/format.h>

namespace Splotter {

std::string RunSummary(const Orvane::Splotter::AutoPlayRecord* record, const SavedOnDisk& saved,
                       const Orvane::Tools::FrameTimeSummary& frames, bool cpuTime) {
    std::string out;
    if (record) {
        int won = 0;
        for (auto& level : record->levels) {
            won += level.won ? 1 : 0;
            out += fmt::format("Level {0}: {1}, score {2} (run {3})\n", level.number, level.won ? "won" : "lost", level.levelScore,
                               level.runScore);
        }
        // Lost levels are what remains: 5 ended with 3 won gives 2 lost. A record without levels
        // still gets this line, with zeros.
        out += fmt::format("Levels ended: {0} (won {1}, lost {2}); {3}, run score {4}, best score {5}\n",
                           record->levels.size(), won, int(record->levels.size()) - won,
                           saved.level ? fmt::format("saved level {0}", *saved.level) : std::string("nothing saved"),
                           record->runScore, record->bestScore);
    }
    if (saved.lastWriteFailed) out += "The last save was not written: the save file holds an older state (see the log)\n";
    if (frames.frames > 0) {
        out += fmt::format("Frame times ({0}): median {1:.3f} ms, 99th percentile {2:.3f} ms, worst {3:.3f} ms over {4} frames",
                           cpuTime ? "CPU time of each step" : "real time of each frame", frames.medianMs, frames.p99Ms,
                           frames.worstMs, frames.frames);
        // The slow limit is 25 ms of real time (1.5 × 1000 / 60), which the CPU time of a step
        // cannot be held against.
        if (!cpuTime) out += fmt::format("; {0} frames longer than 1.5 frames at 60 fps", frames.slowFrames);
        out += "\n";
    }
    return out;
}

}  // namespace Splotter
