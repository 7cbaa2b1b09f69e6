// The whole program from its start-up table to the first level in place: the order of the start-up
// steps, level 1 on slow frames, and saved progress that a broken remote level order cannot reset.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game/completion/score.h"
#include "game/pools/effects.h"
#include "game/signals.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"
#include "input/input.h"
#include "platform/input.h"
#include "game/splotter.h"
#include "level/configs/level_provider.h"
#include "level/levels.h"
#include "level/loading/level_parent.h"
#include "level/state/level_state.h"
#include "support/program_boot.h"
#include "saves/saves.h"

namespace {

using namespace Orvane::Levels;
using Orvane::IProvider;

using Testing::Launch;
using Testing::StepUntil;

TEST(GameStart, ALevelNamedOnTheCommandLineIsStartedWithInputOn) {
    // 2 is an authored level; 1000 is far past them, where the order loops as the game would reach it.
    for (int number : {2, 1000}) {
        SCOPED_TRACE(number);
        Testing::TempDir data;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
        ASSERT_TRUE(launch.placed);
        auto& levels = launch.Levels();
        EXPECT_EQ(levels.CurrentLevelNumber(), number);
        ASSERT_TRUE(levels.CurrentLevel());
        EXPECT_EQ(levels.CurrentLevel()->Config->LevelId, levels.GetLevelByNumber(number).Config->LevelId);
        EXPECT_TRUE(launch.log.Contains("Loading level " + std::to_string(number) + " with id: " + levels.CurrentLevel()->Config->LevelId));
        EXPECT_TRUE(StepUntil(launch.test, [&] {
            return launch.Container().Resolve<ILevelStateProvider>().CurrentState() == LevelState::Started;
        }));
        // The weapon is loaded and its row has popped in.
        auto* view = launch.Container().Resolve<Orvane::Splotter::ILevelViewProvider>().Level();
        ASSERT_NE(view, nullptr);
        auto* weapon = view->LevelWeaponData.Weapon;
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(StepUntil(launch.test, [&] { return weapon->Ready(); }));
        const auto& balls = weapon->weaponAmmo->Bullets();
        ASSERT_FALSE(balls.empty());
        EXPECT_TRUE(StepUntil(launch.test, [&] { return balls.back()->GetTransform().localScale.x > 0.1f; })) << "the row pops in";
        for (auto* ball : balls) EXPECT_TRUE(ball->Owner().ActiveInHierarchy() && ball->GetTransform().localScale.x > 0.1f);
        // Input is let in once the pop-in has ended: the last ball no longer grows.
        float lastScale = -1.0f;
        EXPECT_TRUE(StepUntil(launch.test, [&] {
            float scale = balls.back()->GetTransform().localScale.x;
            return std::exchange(lastScale, scale) == scale;
        }));
        launch.test.Step();
        int taps = 0;
        auto counted = launch.Container().Resolve<Orvane::Input::IInputProvider>().OnTap().Subscribe([&](glm::vec2) { ++taps; });
        Platform::InputSystem::Current().QueuePointerDown(Platform::PointerDevice::Touchscreen, {360, 900});
        launch.test.Step();
        Platform::InputSystem::Current().QueuePointerUp(Platform::PointerDevice::Touchscreen, {360, 900});
        launch.test.Step(2);
        EXPECT_EQ(taps, 1) << "the player's taps reach the game";
        EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
    }
}

TEST(GameStart, OnSlowFramesLevelOneWaitsForTheGameScenesParentAndEndsPrepared) {
    // A loaded machine: every frame is as long as the windowed loop allows (0.1 s), so the scene
    // switch sees "Game" loaded before the scene's objects have started.
    for (float frameSeconds : {Testing::TestEngine::FixedStep, 0.1f, 0.25f}) {
        SCOPED_TRACE(frameSeconds);
        Testing::TempDir data;
        Launch launch(data.Path(), "", frameSeconds);
        EXPECT_TRUE(launch.placed);
        EXPECT_FALSE(launch.log.Contains("Nothing is registered as")) << "the level was prepared before its parent registered";
        EXPECT_TRUE(launch.log.Contains("Loading level 1 with id: tutorial_1, area: tutorial_red"));
        EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
        // The template parent prepares within one call; the state must still end after the readiness.
        EXPECT_EQ(launch.Container().Resolve<ILevelStateProvider>().CurrentState(), LevelState::Prepared);
    }
}

TEST(GameStart, ARemoteOrderNamingAMissingConfigNeverResetsTheSavedLevel) {
    Testing::TempDir data;
    {
        Launch first(data.Path());  // a player who reached level 5 (the level-choosing debug tool's call)
        ASSERT_TRUE(first.placed);
        first.Levels().MoveTo(5);
        first.Save();
    }

    Testing::TempDir remote;
    const auto document = remote.Path() / "remote.json";
    std::ofstream(document) << R"({"parameters": {"levels_order": "{\"TutorialLevelsOrder\": [\"tutorial_1\", \"tutorial_2\"],)"
                               R"( \"MainLevelsOrder\": [\"level_1\", \"level_2\", \"missing_level\", \"level_4\"]}"}})";
    {
        Launch broken(data.Path(), document.string());
        EXPECT_TRUE(broken.placed);
        EXPECT_EQ(broken.Levels().CurrentLevelNumber(), 5);
        // The built-in order's level 5 is played instead, and the fault is reported.
        EXPECT_TRUE(broken.log.Contains("Loading level 5 with id: level_3, area: meadow_shift"));
        EXPECT_FALSE(broken.log.Contains("Loading level 1 "));
        bool reported = false;
        for (auto& error : broken.log.Texts(Platform::LogLevel::Error)) reported |= error.find("missing_level") != std::string::npos;
        EXPECT_TRUE(reported);
        broken.Save();  // whatever saves next writes the real progress back
    }
    {
        Launch after(data.Path());
        EXPECT_EQ(after.Levels().CurrentLevelNumber(), 5);
        EXPECT_TRUE(after.log.Contains("Loading level 5 with id: level_3, area: meadow_shift"));
    }
}

TEST(GameStart, LoadingTheNextLevelReturnsTheWinsConfettiToItsPool) {
    Testing::TempDir data;
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& bus = launch.Container().Resolve<Platform::SignalBus>();
    auto& spawner = launch.Container().Resolve<Orvane::Splotter::EffectsSpawner>();
    auto& pool = launch.Container().Resolve<Orvane::Splotter::EffectsPool>();
    const Orvane::Splotter::EffectId confetti{Orvane::Splotter::EffectType::Confetti};

    bus.Fire<LevelStarted>();
    bus.FireWithInterfaces(LevelCompleting{});  // the win's confetti
    launch.test.Step();
    ASSERT_GE(pool.PoolOf(confetti).NumActive(), 3u);
    bus.Fire(PrepareLevel{*launch.Levels().CurrentLevel()});  // the next level is put in place
    EXPECT_EQ(pool.PoolOf(confetti).NumActive(), 0u);
    for (auto* effect : spawner.LoadedItems()) EXPECT_NE(effect->effectId, confetti);
}

// A start-up hook that notes whether the configs and the save were already applied when it ran.
struct StartHookProbe final : Corvid::IModuleInitializer, Platform::InjectedByMethod<StartHookProbe> {
    LevelBasedConfigs* configs = nullptr;
    ILevelProvider* levels = nullptr;
    bool ran = false, configsFilled = false, saveApplied = false;

    void Inject(LevelBasedConfigs& levelConfigs, ILevelProvider& levelProvider) {
        configs = &levelConfigs;
        levels = &levelProvider;
    }
    void Prepare() override {
        ran = true;
        configsFilled = !configs->LevelConfigs.empty();
        saveApplied = levels->CurrentLevel().has_value();
    }
};

TEST(GameStart, StartHooksRunBeforeTheConfigsAndTheSaveAreApplied) {
    auto probe = std::make_shared<StartHookProbe>();
    auto modules = Splotter::ProgramModules();
    modules.Add([probe] {
        auto module = std::make_unique<Testing::FakeModule>();
        module->name = "Test.StartHookProbe";
        module->initializer = [probe] { return probe; };
        return module;
    });
    Testing::TestEngine test;
    Testing::ProgramBoot boot(test, "", modules);
    ASSERT_TRUE(StepUntil(test, [&] {
        auto* c = boot.Container();
        return c && c->Resolve<ILevelProvider>().CurrentLevel().has_value();
    }));
    ASSERT_TRUE(probe->ran);
    EXPECT_FALSE(probe->configsFilled);
    EXPECT_FALSE(probe->saveApplied);
    EXPECT_FALSE(boot.Container()->Resolve<LevelBasedConfigs>().LevelConfigs.empty());  // both came after
}

}  // namespace

namespace {

// The game's own rows of the whole program: the checker ends level 1 when its disc is cleared, the
// run's points survive the win, and a lost level banks them.
TEST(GameStart, TheCheckerEndsTheLevelAndALossBanksTheRunScore) {
    Testing::TempDir data;
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& c = launch.Container();
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto& score = c.Resolve<Orvane::Splotter::IScoreProvider>();
    auto& states = c.Resolve<ILevelStateProvider>();
    auto* view = c.Resolve<Orvane::Splotter::ILevelViewProvider>().Level();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->HitTarget, nullptr);
    ASSERT_TRUE(StepUntil(launch.test, [&] { return view->HitTarget->AnyActiveElementExist(); })) << "the disc is built";

    bus.Fire<LevelStarted>();
    const int before = score.CurrentScore();
    bus.Fire(Orvane::Splotter::HitProcessed{Orvane::Splotter::HitResult::Destroy});
    bus.Fire(Orvane::Splotter::HitProcessed{Orvane::Splotter::HitResult::Destroy});
    const int run = score.CurrentScore();
    EXPECT_GT(run, before) << "the shipped score table pays for a destroyed sector";

    auto& target = *view->HitTarget;
    while (target.AnyActiveElementExist()) target.TryDestroyElement(*target.ActiveElements().front());
    EXPECT_EQ(states.CurrentState(), LevelState::Completing) << "level 1 is won by clearing its disc";
    EXPECT_EQ(score.CurrentScore(), run) << "a win keeps the run";

    bus.Fire<LevelStarted>();
    bus.FireWithInterfaces(LevelFailing{});
    EXPECT_TRUE(StepUntil(launch.test, [&] { return score.CurrentScore() == 0; })) << "the failing flow banks the run";
    EXPECT_EQ(score.BestScore(), run);
}

}  // namespace
