#pragma once

#include "configs/configs.h"
#include "core/core.h"

namespace Splotter {

// Every module of the program, in discovery order.
const Corvid::AutoInstalledModules& ProgramModules();

// Every config record class of the program with its property table.
Corvid::Configs::AutoConfigurables ProgramConfigRecords();

}  // namespace Splotter
