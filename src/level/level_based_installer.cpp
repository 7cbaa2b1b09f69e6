#include "level/level_based_installer.h"

#include "level/levels.h"

namespace Orvane::Levels {

std::shared_ptr<Corvid::IModuleInitializer> LevelBasedInstaller::ModuleInitializer() {
    return std::make_shared<Initializer>();
}

void LevelBasedInstaller::InstallBindings() {
    DeclareLevelSignals(Container().Resolve<Platform::SignalBus>());
    Container().Bind<ILevelStateProvider, LevelStateTracker>().AsSingle();
    Container().Bind<LevelStateTracker>().AsSingle();
}

}  // namespace Orvane::Levels
