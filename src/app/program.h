#pragma once
// The program: the engine, the scenes, the frame loop and the closing summary.

#include "app/options.h"

namespace Splotter {

int RunProgram(const AppOptions& options);

}  // namespace Splotter
