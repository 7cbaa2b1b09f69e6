/*
 * Wires the level framework into the container: the signals are declared, the services bound, and
 * then each flow signal gets a row of commands. Rows hand over to one another by signals, with a
 * SignalWrapper at the end of a row firing the next one. So SkippingHome leads through
 * SwitchingToGame to LevelStarted, and a completed, failed or restarted level leads back to
 * SkippingHome. Component types go to the registry by a separate path, outside the container.
 */
#include "level/level_based_installer.h"

#include "configs/configs.h"
#include "input/input.h"
#include "level/attempts/attempt_provider.h"
#include "level/attempts/time_counter.h"
#include "level/configs/built_in_levels.h"
#include "level/configs/level_config.h"
#include "level/configs/level_builder.h"
#include "level/configs/level_configs.h"
#include "level/configs/level_provider.h"
#include "level/configs/random.h"
#include "level/flow/level_flow_commands.h"
#include "level/flow/level_steps.h"
#include "level/level.h"
#include "level/loading/area.h"
#include "level/loading/area_templates.h"
#include "level/loading/level_commands.h"
#include "level/loading/level_parent.h"
#include "level/loading/levels_validator.h"
#include "level/loading/prefab_level_parent.h"
#include "level/loading/scene_injector.h"
#include "level/loading/scene_level_parent.h"
#include "level/loading/shipped_levels.h"
#include "level/pause/level_pause.h"
#include "level/revive/revive_controller.h"
#include "level/revive/try_revive_command.h"
#include "level/state/level_signals.h"
#include "level/state/level_state_tracker.h"
#include "tools/tools.h"
#include "level/windows/level_windows.h"
#include "level/windows/window_commands.h"

namespace Orvane::Levels {

std::unique_ptr<Corvid::IModuleInstaller> LevelBasedModule() {
    return std::make_unique<LevelBasedInstaller>();
}

std::shared_ptr<Corvid::IModuleInitializer> LevelBasedInstaller::ModuleInitializer() {
    return std::make_shared<Initializer>();
}

void LevelBasedInstaller::InstallBindings() {
    DeclareLevelSignals(Container().Resolve<Platform::SignalBus>());

    Container().Bind<ILevelBuilder, LevelBuilder>().AsSingle();
    // One Provider serves both faces: a level parent registers itself through it, and
    // LoadLevelCommand waits on it for that parent. Two separate instances would leave the load
    // waiting forever.
    Container().Bind<IProvider<ILevelParent>, IRegistry<ILevelParent>, Provider<ILevelParent>>().AsSingle();
    Container().Bind<ILevelProvider, LevelProvider>().AsSingle().NonLazy();
    Container().Bind<IBuiltInLevels, BuiltInLevels>().FromMethod<BuiltInLevels>(MakeBuiltInLevels).AsSingle();  // over the shipped values
    Container().Bind<ILevelOrderProvider, LevelOrderProvider>().AsSingle();
    Container().Bind<ILevelConfigProvider, LevelConfigProvider>().AsSingle();
    Container().Bind<ILevelsValidator, PrefabLevelsValidator>().AsSingle();
    Container().Bind<IAttemptProvider, AttemptProvider>().AsSingle();
    Container().Bind<ILevelStateProvider, LevelStateTracker>().AsSingle().NonLazy();  // subscribed ahead of the rows
    Container().Bind<LevelStateTracker>().AsSingle();
    Container().Bind<ITimeCounterController, TimeCounterController>().AsSingle();
    Container().Bind<ITimeCounter, TimeCounter>().AsTransient();  // every consumer counts on its own
    Container().Bind<ILevelPause, LevelPause>().AsSingle();
    Container().Bind<PrefabAreaFactory>().AsSingle();
    Container().Bind<ReviveController>().AsSingle();
    Container().Bind<IAreaTemplateSource, ResourceAreaTemplates>().AsSingle();
    Container().Bind<IRandom, StdRandom>().AsSingle();  // seeded with the run's RandomSeed
    // No binding here asks for the injector; it acts only through its subscription to built
    // scenes, so it has to be created without a request.
    Container().Bind<SceneInjector>().AsSingle().NonLazy();

    // The level loop. A signal with two rows (here and in the game's installer) runs two sequences,
    // started in binding order; the Steps are what the game supplies.
    using Corvid::SignalWrapper;
    using Corvid::Supplied;
    using Corvid::WaitFrameCommand;
    using Input::DisableInputCommand;
    using Input::EnableInputCommand;
    // PrepareCurrentLevelCommand holds the row until the level is ready, so the camera and the
    // home window come after the area is in place. No signal follows: the loop rests here until
    // something else fires one.
    Container().BindSignalToCommand<SwitchingToHome>()
        .To<DisableInputCommand>()
        .To<PrepareCurrentLevelCommand>()
        .To<Supplied<Steps::SwitchToHomeCamera>>()
        .To<WindowCreationWrapper<HomeWindow>>();
    // LoadLevelCommand announces readiness as its last act, so the view step starts after
    // LevelReadyToStart has been fired, not before it.
    Container().BindSignalToCommand<PrepareLevel>().To<LoadLevelCommand>().To<Supplied<Steps::PrepareLevelViewCommand>>();
    Container().BindSignalToCommand<SkippingHome>().To<PrepareCurrentLevelCommand>().To<SignalWrapper<SwitchingToGame>>();
    Container().BindSignalToCommand<SwitchingToGame>().To<WaitFrameCommand>().To<SignalWrapper<LevelStarted>>();
    // Input comes back last, so input that the home row or an ending turned off stays off through
    // the window, camera, tutorial and start steps.
    Container().BindSignalToCommand<LevelStarted>()
        .To<WindowCreationWrapper<GameWindow>>()
        .To<Supplied<Steps::SwitchToGameCamera>>()
        .To<Supplied<Steps::TryShowMixingTutorial>>()
        .To<Supplied<Steps::StartLevelCommand>>()
        .To<EnableInputCommand>();
    // The move to the next level comes ahead of the wait and the window, so it does not depend on
    // the window being dismissed.
    Container().BindSignalToCommand<LevelCompleting>()
        .To<MoveToNextLevelCommand>()
        .To<WaitAfterLevelCompletingCommand>()
        .To<WindowCreationWrapper<LevelCompletedWindow>>();
    Container().BindSignalToCommand<LevelCompleted>().To<SignalWrapper<SkippingHome>>();
    // LevelFailing is fired only once the row gets past TryReviveCommand, so no step of the
    // failing row runs while that command is still at work.
    Container().BindSignalToCommand<ProcessFail>().To<TryReviveCommand>().To<SignalWrapper<LevelFailing>>();
    // The score is reset after the window step, so that step still runs with the score of the
    // failed run.
    Container().BindSignalToCommand<LevelFailing>()
        .To<Supplied<Steps::StopTargetCommand>>()
        .To<WaitAfterLevelFailingCommand>()
        .To<WindowCreationWrapper<LevelFailedWindow>>()
        .To<Supplied<Steps::ResetScoreCommand>>();
    Container().BindSignalToCommand<LevelFailed>().To<SignalWrapper<SkippingHome>>();
    // Tied to the interface and not to one signal, so the common teardown is written once for
    // every ending. It fires nothing, and the loop is moved on by other rows.
    Container().BindSignalToCommand<ILevelEnding>()
        .To<DisableInputCommand>()
        .To<Supplied<Steps::DespawnPoolsElements>>()
        .To<Supplied<Steps::SwitchToEndCamera>>()
        .To<CloseWindowCommand<GameWindow>>();
    // A restart gives the run up as a retry does: the score goes, the next start counts an attempt.
    Container().BindSignalToCommand<LevelRestarting>().To<Supplied<Steps::ResetScoreCommand>>().To<WaitFrameCommand>().To<SignalWrapper<SkippingHome>>();
}

void LevelBasedInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const {
    RegisterLevelComponents(registry);
}

void RegisterLevelComponents(Platform::ComponentRegistry& registry) {
    // AreaIdOf looks for the same two names in the raw JSON, so a rename here must be made there
    // and in the authored documents too.
    registry.Register<Area>("Area").Field("AreaId", &Area::AreaId);
    registry.Register<PrefabLevelParent>("PrefabLevelParent").Field("forceRecreateLevel", &PrefabLevelParent::forceRecreateLevel);
    registry.Register<SceneLevelParent>("SceneLevelParent");
    RegisterLevelWindows(registry);
}

}  // namespace Orvane::Levels
