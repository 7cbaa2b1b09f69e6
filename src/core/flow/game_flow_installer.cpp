#include "core/flow/game_flow_installer.h"

namespace Corvid::Flow {

std::shared_ptr<IModuleInitializer> GameFlowInstaller::ModuleInitializer() {
    return std::make_shared<GameFlowInitializer>();
}

void GameFlowInstaller::InstallBindings() {
    // Steps owned by other modules join this table as those modules land.
    Container().BindSignalToCommand<StartApp>().To<StartModulesCommand>();
}

}  // namespace Corvid::Flow
