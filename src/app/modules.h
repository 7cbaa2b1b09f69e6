#pragma once

#include "core/modules/module_searcher.h"

namespace Splotter {

// Every module of the program, in discovery order.
const Corvid::AutoInstalledModules& ProgramModules();

}  // namespace Splotter
