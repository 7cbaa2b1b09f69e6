#include "app/modules.h"

#include "core/flow/game_flow_installer.h"
#include "core/modules/core_installer.h"
#include "core/utils/utils_installer.h"
#include "level/level_based_installer.h"

namespace Splotter {

const Corvid::AutoInstalledModules& ProgramModules() {
    static const Corvid::AutoInstalledModules modules = Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add<Corvid::UtilsInstaller>()
        .Add<Corvid::Flow::GameFlowInstaller>()
        .Add<Orvane::Levels::LevelBasedInstaller>();
    return modules;
}

}  // namespace Splotter
