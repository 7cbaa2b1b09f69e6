/*
 * Wires the game module together. One pass fills the dependency container with settings, pools,
 * the weapon, the hit rules, flow commands, scoring and sounds; another registers component types
 * under the names that authored data uses. Where a service has an interface, the concrete type
 * comes last in the Bind list, so users depend on the contract. Order matters in the binding pass:
 * the signals are declared before the hit rules are bound, and the run extras come after
 * everything else. Component registration touches no container, only the registry passed in.
 */
#include "game/splotter_installer.h"

#include "flow/flow.h"
#include "game/accessibility/colour_symbols.h"
#include "game/analytics/fps_counter.h"
#include "game/hits/bullets_color_provider.h"
#include "game/cameras/cameras.h"
#include "game/completion/completion.h"
#include "game/config/splotter_config.h"
#include "game/content/content_check.h"
#include "game/explain/explain.h"
#include "game/flow/device_check.h"
#include "game/flow/direct_level_start.h"
#include "game/flow/stop_target.h"
#include "game/hits/hits.h"
#include "game/lab/run_extras.h"
#include "game/level_view/level_view.h"
#include "game/pools/effect_commands.h"
#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/pool_ids.h"
#include "game/pools/pool_kinds.h"
#include "game/pools/universal_pool.h"
#include "game/target/hit_target_rotation.h"
#include "game/tutorials/tutorials.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "game/signals.h"
#include "game/sounds/splotter_sounds.h"
#include "game/weapon/bullets.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_ammo.h"
#include "game/weapon/weapon_flow.h"
#include "game/weapon/weapon_loader.h"
#include "level/levels.h"
#include "tools/tools.h"

namespace Orvane::Splotter {

// Makes a new installer on each call; the caller owns it and sees it through the module interface
// alone.
std::unique_ptr<Corvid::IModuleInstaller> SplotterModule() { return std::make_unique<SplotterInstaller>(); }

// Prepare is empty in this Initializer, so the module adds no preparation step of its own and
// relies on the bindings below to bring its services up.
std::shared_ptr<Corvid::IModuleInitializer> SplotterInstaller::ModuleInitializer() { return std::make_shared<Initializer>(); }

void SplotterInstaller::InstallBindings() {
    // PauseTracker is a component, so it needs a game object to live on and gets a new one of its
    // own.
    Container().Bind<Orvane::Tools::PauseTracker>().FromNewComponentOnNewGameObject().AsSingle();
    // The cameras controller is itself a registered component, so the container binds a holder for
    // it instead of the controller. IProvider and IRegistry are two faces of the same Provider
    // object, which is what lets the side that registers a controller and the side that reads it
    // share one.
    Container().Bind<IProvider<GameCamerasController>, IRegistry<GameCamerasController>, Provider<GameCamerasController>>().AsSingle();

    // PaletteSettings stands twice on purpose: the last entry is the type to create, the ones
    // before it are the contracts it can be asked for by. Without the first mention it could be
    // requested only as IPaletteProvider.
    Container().Bind<IPaletteProvider, PaletteSettings, PaletteSettings>().FromResourceSettings();
    Container().Bind<WeaponsSettings>().FromResourceSettings();
    // Listed once, so these settings are bound under IMixingProvider and not under their own type;
    // code that wants MixingSettings itself would need the type repeated, as in the palette
    // binding above.
    Container().Bind<IMixingProvider, MixingSettings>().FromResourceSettings();
    Container().Bind<DivisionSettings>().FromResourceSettings();
    Container().Bind<LevelsEnvironmentSettings>().FromResourceSettings();
    Container().Bind<ChartRotationSettings>().FromResourceSettings();
    Container().Bind<HitTargetAnimationSettings>().FromResourceSettings();
    Container().Bind<ColorsGenerationSettings>().FromResourceSettings();
    Container().Bind<TutorialSettings>().FromResourceSettings();
    Container().Bind<BulletPoolsSettings>().FromResourceSettings();
    Container().Bind<ErasedSectorsPoolsSettings>().FromResourceSettings();
    Container().Bind<EffectsPoolsSettings>().FromResourceSettings();

    // Effects, erased sectors, balls and colour indicators share one shape: a settings asset, a
    // spawner, a factory keyed by an id type, and a pool. The id type in IFactory keeps the four
    // factories apart in the container. The pools are NonLazy, so they do not wait for a first
    // request.
    Container().Bind<EffectsSpawner>().AsSingle();
    Container().Bind<GameObjectsFactory>().AsSingle();
    Container().Bind<IFactory<EffectId, BaseEffect>, EffectsFactory>().AsSingle();
    Container().Bind<EffectsPool>().AsSingle().NonLazy();
    // HitTarget takes this source instead of a camera: it asks for the main camera at the moment
    // the disc blows apart and falls back to a fixed direction when there is none.
    Container().Bind<IMainCameraSource, EngineMainCamera>().AsSingle();
    Container().Bind<ErasedSectorsSpawner>().AsSingle();
    Container().Bind<IFactory<ErasedSectorId, ErasedSector>, ErasedSectorsFactory>().AsSingle();
    Container().Bind<ErasedSectorsPool>().AsSingle().NonLazy();
    Container().Bind<ILevelViewProvider, LevelViewProvider>().AsSingle();

    // Colour-blind mode: the stored switch and the symbols it shows.
    Container().Bind<IColourBlindMode, ColourBlindMode>().AsSingle();
    Container().Bind<SymbolKit>().AsSingle();
    Container().Bind<SectorSymbols>().AsSingle().NonLazy();

    // The weapon: loader, ammo, balls and their pool, the attack controller.
    Container().Bind<IPlayerData, PlayerDataComponent>().AsSingle().NonLazy();
    Container().Bind<PlayerAttackController>().AsSingle().NonLazy();
    Container().Bind<BulletsSpawner>().AsSingle();
    Container().Bind<IFactory<BulletId, BaseBullet>, BulletsFactory>().AsSingle();
    Container().Bind<BulletsPool>().AsSingle().NonLazy();

    // The bus is resolved here, in the middle of binding, so it must already be bound when this
    // installer runs; a module that provides it has to install earlier.
    auto& bus = Container().Resolve<Platform::SignalBus>();
    // Declared ahead of the hit rules, the score and the sounds bound below, so that the signals
    // exist on the bus before any of those services can be built.
    bus.DeclareSignal<BulletCollision>();
    bus.DeclareSignal<HitProcessed>();
    bus.DeclareSignal<SectorStruck>();
    bus.DeclareSignal<BonusBallSpent>();

    // The rule book: colour queue, features, resolution, collisions.
    Container().Bind<IBulletsColorProvider, BulletsColorProvider, BulletsColorProvider>().AsSingle();  // read whole by the bot
    Container().Bind<IFeatureProvider, FeatureProvider>().AsSingle();
    Container().Bind<IHitResolver, HitResolver>().AsSingle();
    // Bound by its own type and NonLazy: it does its work without another service having to
    // request it.
    Container().Bind<BulletsCollisionsHandler>().AsSingle().NonLazy();
    Container().Bind<ILevelLossReason, LevelLossReason, LevelLossReason>().AsSingle().NonLazy();

    // What a strike shows beyond the target's own animation.
    Container().Bind<HitFeedback>().AsSingle().NonLazy();

    // The game's rows of the flow: the device check on the way home (with `--level N` made current
    // before the first preparation), the dust on the way home, the confetti on a win; and what the
    // game's steps of the level loop are.
    using namespace Orvane::Levels;
    // The order of this chain is the point: the device check comes first, then the directly chosen
    // level, and SwitchingToHome last, because the commands bound to that signal below must find
    // the level choice already made.
    Container().BindSignalToCommand<Corvid::Flow::GameSceneLoaded>()
        .To<CheckDeviceCompabilityCommand>()
        .To<MoveToDirectLevelCommand>()
        .To<Corvid::SignalWrapper<SwitchingToHome>>();
    // The dust and the direct start are two separate bindings to one signal, not two links of one
    // chain.
    Container().BindSignalToCommand<SwitchingToHome>().To<ShowDustEffectCommand>();
    Container().BindSignalToCommand<SwitchingToHome>().To<StartDirectLevelCommand>();
    Container().BindSignalToCommand<LevelCompleting>().To<ShowFinalEffectsCommand>();
    // The frame wait stands before the shake in the chain, so the shake begins no earlier than the
    // frame after LevelFailing.
    Container().BindSignalToCommand<LevelFailing>().To<Corvid::WaitFrameCommand>().To<ShakeAfterMissCommand>();
    // The level loop names its steps as types in Levels::Steps, and each line here supplies the
    // game's command for one of them. The left name is the slot and the right one the
    // implementation, although both are spelled alike; the unqualified name finds this namespace's
    // class ahead of one brought in by the using directive. Swapping the two would reverse the
    // roles.
    Container().SupplyCommand<Steps::PrepareLevelViewCommand, PrepareLevelViewCommand>();
    Container().SupplyCommand<Steps::SwitchToHomeCamera, SwitchToHomeCamera>();
    Container().SupplyCommand<Steps::SwitchToGameCamera, SwitchToGameCamera>();
    Container().SupplyCommand<Steps::SwitchToEndCamera, SwitchToEndCamera>();
    Container().SupplyCommand<Steps::TryShowMixingTutorial, TryShowMixingTutorial>();
    Container().SupplyCommand<Steps::StartLevelCommand, StartLevelCommand>();
    Container().SupplyCommand<Steps::StopTargetCommand, StopTargetCommand>();
    Container().SupplyCommand<Steps::ResetScoreCommand, ResetScoreCommand>();
    Container().SupplyCommand<Steps::DespawnPoolsElements, DespawnPoolsElements>();

    // Completion and score: the checker, the run score, the colour indicators.
    Container().Bind<DeadEndJudge>().AsSingle();
    Container().Bind<IDeadEndProbe, DeadEndProbe>().AsSingle();
    Container().Bind<LevelCompletionChecker>().AsSingle().NonLazy();
    Container().Bind<IScoreProvider, ScoreProvider>().AsSingle().NonLazy();
    Container().Bind<BonusBallsRun>().AsSingle().NonLazy();
    // These settings sit beside their pool instead of in the settings block at the top, but follow
    // the same settings, spawner, factory and pool shape.
    Container().Bind<BulletsIndicatorsPoolsSettings>().FromResourceSettings();
    Container().Bind<BulletsIndicatorsSpawner>().AsSingle();
    Container().Bind<IFactory<BulletIndicatorId, BulletIndicator>, BulletsIndicatorsFactory>().AsSingle();
    Container().Bind<BulletsIndicatorsPool>().AsSingle().NonLazy();

    // The game's sounds: taps, hits, the level's end and the music (the settings come with the sound module).
    Container().Bind<Corvid::Sounds::GameSounds, SplotterGameSounds, SplotterGameSounds>().AsSingle();

    // Which level gets a tap hint, a tip or a colour-mix tutorial.
    Container().Bind<ILevelTutorialProvider, LevelTutorialProvider>().AsSingle();
    Container().Bind<IMixLessons, MixLessons>().AsSingle();

    // What the run adds when asked (the bot, the model player, the ledger, the probe); last, so it reads every service.
    Container().Bind<Lab::RunExtras>().AsSingle().NonLazy();
}

// The free function does the work, so the same table of components can be filled without an
// installer object.
void SplotterInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const {
    RegisterSplotterComponents(registry);
}

// The quoted strings are the spelling used by authored data and are independent of the C++ names,
// so renaming a member is harmless while changing a string breaks the data that uses it. Mixed
// capitals such as BallColors and environmentSettingsId are part of that spelling.
void RegisterSplotterComponents(Platform::ComponentRegistry& registry) {
    // Takes the base class, so one lambda serves the four effect types below, whose id is a member
    // of BaseEffect.
    auto effectId = [](BaseEffect& effect, const nlohmann::json& j, Platform::TemplateContext&) { j.get_to(effect.effectId); };
    registry.Register<BallsExplosionEffect>("BallsExplosionEffect").Set("effectId", effectId);
    registry.Register<ConfettiEffect>("ConfettiEffect").Set("effectId", effectId);
    registry.Register<DustEffect>("DustEffect").Set("effectId", effectId);
    registry.Register<TintedBurstEffect>("TintedBurstEffect").Set("effectId", effectId);
    // The data name differs from the class name here: GameVirtualCamera creates a VirtualCamera,
    // and cameraType fills its type member.
    registry.Register<VirtualCamera>("GameVirtualCamera").Field("cameraType", &VirtualCamera::type);
    registry.Register<GameCamerasController>("GameCamerasController")
        .Field("shakes", &GameCamerasController::shakes)
        .RefList("cameras", &GameCamerasController::cameras);
    // Both members are inherited from HitTarget, so a plain member pointer would have HitTarget as
    // its class; the cast turns it into a PieTarget member pointer to match the registered type.
    // The elements read here are the authored sectors that StartTarget copies from.
    registry.Register<PieTarget>("PieTarget")
        .Field("minChartElementValue", static_cast<float PieTarget::*>(&PieTarget::minChartElementValue))
        .Field("elements", static_cast<std::vector<HitElement> PieTarget::*>(&PieTarget::elements));
    // It has no fields, yet a target's object must carry one: HitTarget::Awake throws without it.
    registry.Register<HitTargetAnimator>("HitTargetAnimator");
    registry.Register<ErasedSector>("ErasedSector")
        .Field("detachSettings", &ErasedSector::detachSettings)
        .Field("erasedSectorId", &ErasedSector::erasedSectorId);
    // Optional on a target: without it the disc simply stands still.
    registry.Register<HitTargetRotation>("HitTargetRotation");
    registry.Register<LevelView>("LevelView")
        .Field("BallColors", &LevelView::BallColors)
        .Field("environmentSettingsId", &LevelView::environmentSettingsId)
        .Ref("HitTarget", &LevelView::HitTarget)
        .Ref("weaponLoader", &LevelView::weaponLoader);
    registry.Register<Game::Analytics::FPSCounter>("FPSCounter");

    // The weapon and its balls.
    registry.Register<WeaponLoader>("WeaponLoader").ObjectRef("weaponParent", &WeaponLoader::weaponParent);
    registry.Register<Weapon>("Weapon")
        .Ref("weaponAmmo", &Weapon::weaponAmmo)
        .Ref("weaponAnimator", &Weapon::weaponAnimator);
    registry.Register<BallsWeaponAnimator>("BallsWeaponAnimator");
    registry.Register<WeaponAmmo>("WeaponAmmo")
        .Field("usedBulletsId", &WeaponAmmo::usedBulletsId)
        .Ref("weaponAmmoAnimator", &WeaponAmmo::weaponAmmoAnimator);
    registry.Register<WeaponAmmoAnimator>("WeaponAmmoAnimator")
        .Field("animationSettings", &WeaponAmmoAnimator::animationSettings)
        .Field("MaxVisibleBullets", &WeaponAmmoAnimator::MaxVisibleBullets)
        .ObjectRef("BulletsPoint", &WeaponAmmoAnimator::BulletsPoint);
    // The casts do the same job as for PieTarget, giving Field member pointers whose class is
    // BallBullet.
    registry.Register<BallBullet>("BallBullet")
        .Field("bulletId", static_cast<BulletId BallBullet::*>(&BallBullet::bulletId))
        .Field("movementSpeed", static_cast<float BallBullet::*>(&BallBullet::movementSpeed))
        .Field("effectId", static_cast<EffectId BallBullet::*>(&BallBullet::effectId))
        .Field("Damage", static_cast<float BallBullet::*>(&BallBullet::Damage));
    registry.Register<ColourSymbol>("ColourSymbol").Field("size", &ColourSymbol::size).Field("radius", &ColourSymbol::radius);
    registry.Register<ColourBlindSettingsToggle>("ColourBlindSettingsToggle");
    registry.Register<BulletView>("BulletView")
        .ObjectRef("model", &BulletView::model)
        .Ref("meshRenderer", &BulletView::meshRenderer);
    registry.Register<BallBulletAnimator>("BallBulletAnimator")
        .ObjectRef("model", &BallBulletAnimator::model)
        .Field("animationSettingsIn", &BallBulletAnimator::animationSettingsIn)
        .Field("animationSettingsOut", &BallBulletAnimator::animationSettingsOut);

    // Completion and score: labels and colour indicators.
    registry.Register<ScoreLabel>("ScoreLabel").Ref("label", &ScoreLabel::label);
    // The label is cast for the same reason as the PieTarget fields, here and for
    // CurrentScoreLabel; ScoreLabel and BonusLabel need no cast.
    registry.Register<BestScoreLabel>("BestScoreLabel").Ref("label", static_cast<Platform::Text* BestScoreLabel::*>(&BestScoreLabel::label));
    registry.Register<CurrentScoreLabel>("CurrentScoreLabel").Ref("label", static_cast<Platform::Text* CurrentScoreLabel::*>(&CurrentScoreLabel::label));
    registry.Register<BonusLabel>("BonusLabel").Ref("label", &BonusLabel::label);
    registry.Register<BulletIndicator>("BulletIndicator").Field("bulletIndicatorId", &BulletIndicator::bulletIndicatorId);
    registry.Register<BulletsIndicatorContainer>("BulletsIndicatorContainer")
        .Field("bulletIndicatorId", &BulletsIndicatorContainer::bulletIndicatorId)
        .Ref("indicatorsPoint", &BulletsIndicatorContainer::indicatorsPoint)
        .Field("space", &BulletsIndicatorContainer::space)
        .Field("scaleMax", &BulletsIndicatorContainer::scaleMax)
        .Field("scaleMin", &BulletsIndicatorContainer::scaleMin);

    // Tutorials and explain keep their own tables; calling them here means that one call to this
    // function registers the whole game.
    RegisterTutorialComponents(registry);
    RegisterExplainComponents(registry);
}

}  // namespace Orvane::Splotter
