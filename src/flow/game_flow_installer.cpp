/*
 * Binds the splash and the game-started awaiter, then ties StartApp to the ordered commands that
 * lead from the first splash to the loaded game scene. The same installer hands the scene manager
 * and clock to the component registration.
 */
#include "flow/game_flow_installer.h"

#include "configs/configs.h"
#include "flow/commands.h"
#include "flow/flow_components.h"
#include "flow/game_started_awaiter.h"
#include "flow/scenes.h"
#include "flow/splash.h"
#include "flow/views.h"
#include "saves/saves.h"

namespace Corvid::Flow {

std::shared_ptr<IModuleInitializer> GameFlowInstaller::ModuleInitializer() {
    return std::make_shared<GameFlowInitializer>();
}

void GameFlowInstaller::InstallBindings() {
    Container().Bind<ISplash, Splash>().AsSingle();
    Container().Bind<IGameStartedAwaiter, GameStartedAwaiter>().AsSingle();
    Container().Bind<GameStartedAwaiter>().AsSingle();
    // SwitchToGameCommand keeps the default BlockExecution() of true, so the scene has loaded
    // before the table reaches its GameSceneLoaded step. GameStartedAwaiter subscribes to this
    // signal to run its queued actions.
    Container().Resolve<Platform::SignalBus>().DeclareSignal<GameSceneLoaded>();

    // Steps owned by other modules join this table as those modules land.
    Container().BindSignalToCommand<StartApp>()
        .To<InitSplashCommand>()
        .To<Configs::InitConfigsFetchingCommand>()
        .To<Saves::StartProcessingSavesCommand>()
        .To<StartModulesCommand>()
        .To<Configs::ApplyFetchedConfigsCommand>()
        .To<Saves::WaitAndApplySaveCommand>()
        .To<Saves::TryUnblockSavesCommand>()
        .To<SwitchToGameCommand>()
        .To<SignalWrapper<GameSceneLoaded>>()
        .To<RemoveSplashCommand>();
}

void GameFlowInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const {
    RegisterFlowComponents(registry, parts.scenes, parts.clock);
}

}  // namespace Corvid::Flow
