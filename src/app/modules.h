#pragma once

#include "configs/config_binding.h"
#include "core/modules/module_searcher.h"

namespace Splotter {

// Every module of the program, in discovery order.
const Corvid::AutoInstalledModules& ProgramModules();

// Every config record class of the program with its property table.
Corvid::Configs::AutoConfigurables ProgramConfigRecords();

}  // namespace Splotter
