#pragma once
// The program: the engine, the scenes, the frame loop and the closing summary.

#include "app/options.h"

namespace Splotter {

// Another program holds the data folder; nothing in it was touched.
inline constexpr int ExitCodeFolderInUse = 3;
inline constexpr int ExitCodeSaveFailed = 4;  // the newest save the run asked for was not written

int RunProgram(const AppOptions& options);

}  // namespace Splotter
