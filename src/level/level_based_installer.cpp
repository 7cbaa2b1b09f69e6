#include "level/level_based_installer.h"

#include "configs/configs.h"
#include "level/configs/built_in_levels.h"
#include "level/configs/level_config.h"
#include "level/configs/level_configs.h"
#include "level/configs/level_provider.h"
#include "level/level.h"
#include "level/loading/area.h"
#include "level/loading/area_templates.h"
#include "level/loading/level_commands.h"
#include "level/loading/level_parent.h"
#include "level/loading/levels_validator.h"
#include "level/loading/prefab_level_parent.h"
#include "level/loading/scene_level_parent.h"
#include "level/loading/shipped_levels.h"
#include "level/state/level_signals.h"
#include "level/state/level_state.h"
#include "level/tools/provider.h"
#include "level/tools/random.h"
#include "level/tools/scene_injector.h"

namespace Orvane::Levels {

std::shared_ptr<Corvid::IModuleInitializer> LevelBasedInstaller::ModuleInitializer() {
    return std::make_shared<Initializer>();
}

void LevelBasedInstaller::InstallBindings() {
    DeclareLevelSignals(Container().Resolve<Platform::SignalBus>());

    Container().Bind<ILevelBuilder, LevelBuilder>().AsSingle();
    Container().Bind<IProvider<ILevelParent>, IRegistry<ILevelParent>, Provider<ILevelParent>>().AsSingle();
    Container().Bind<ILevelProvider, LevelProvider>().AsSingle().NonLazy();
    Container().Bind<IBuiltInLevels, BuiltInLevels>().FromMethod<BuiltInLevels>([](Platform::DiContainer& c) {
        return std::make_unique<BuiltInLevels>(c.Resolve<Corvid::Configs::ConfigFetchers>().Local(), c.Resolve<IRandom>());
    }).AsSingle();
    Container().Bind<ILevelOrderProvider, LevelOrderProvider>().AsSingle();
    Container().Bind<ILevelConfigProvider, LevelConfigProvider>().AsSingle();
    Container().Bind<ILevelsValidator, PrefabLevelsValidator>().AsSingle();
    Container().Bind<ILevelStateProvider, LevelStateTracker>().AsSingle();
    Container().Bind<LevelStateTracker>().AsSingle();
    Container().Bind<PrefabAreaFactory>().AsSingle();
    Container().Bind<IAreaTemplateSource, ResourceAreaTemplates>().AsSingle();
    Container().Bind<IRandom, StdRandom>().FromInstance(std::make_shared<StdRandom>());
    Container().Bind<SceneInjector>().AsSingle().NonLazy();

    Container().BindSignalToCommand<SwitchingToHome>().To<PrepareCurrentLevelCommand>();
    Container().BindSignalToCommand<PrepareLevel>().To<LoadLevelCommand>();
}

}  // namespace Orvane::Levels
