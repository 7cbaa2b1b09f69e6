#pragma once
// `--playtest [N] [--runs K]`: how hard each shipped level is for a person. The model of a person
// (Orvane::Splotter::HumanPlayer) plays each level (1 … tutorials + main levels of the order, or
// only N) K times, headless, each run a fresh program over a throw-away data folder with its own
// seed for the model's timing and the game's random source, so the same command prints the same
// table. Runs are spread over worker processes forked before any program exists (no thread is
// copied). One line per level, then a total; exit 1 when a level's share won is under its bound.

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace Splotter {

// What one run of one level came to.
struct PlaytestRun {
    int level = 0;
    int run = 0;
    bool finished = false;  // the level ended within the run's time limit
    bool won = false;
    int taps = 0;
    double seconds = 0.0;  // from the level's start to its end
    int cause = 0;         // a loss's Orvane::Splotter::LossCause
};

// A level as the table names it.
struct PlaytestLevel {
    int number = 0;
    std::string id, mode, pattern;
};

inline constexpr double PlaytestLimitSeconds = 600.0;  // of play; a run still going then is unfinished

// The share of runs a level must win: the first five teach, the rest may be hard, never a wall.
int PlaytestBound(int level);
// The table line of one level from its runs.
std::string PlaytestLine(const PlaytestLevel& level, const std::vector<PlaytestRun>& runs);

int RunPlaytest(const AppOptions& options);

}  // namespace Splotter
