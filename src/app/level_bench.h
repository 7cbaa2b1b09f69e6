#pragma once
// `--solve-levels`: the program booted once per level, headless, for the lab's solver to step.

#include "app/options.h"

namespace Splotter {

// Prints the solver's line for every authored level (or only `--solve-levels N`); 0 when all are
// winnable. Runs in a throw-away data folder of its own, whatever `--data-dir` says.
int SolveLevels(const AppOptions& options);

}  // namespace Splotter
