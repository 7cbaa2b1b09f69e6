// The bot in the whole program, headless: it exists only when asked for, and then plays the level
// loop by itself — the home window's button, the shots, the result windows — keeping a record that
// agrees with the game's own state.

#include <gtest/gtest.h>

#include <memory>

#include "app/modules.h"
#include "app/scenes.h"
#include "game/autoplay/auto_player.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "support/program_boot.h"
#include "ui/ui.h"

namespace {

using namespace Orvane::Levels;
using Orvane::Splotter::AutoPlayer;
using Orvane::Splotter::AutoPlayRecord;

struct BotLaunch {
    explicit BotLaunch(bool autoplay) : BotLaunch(autoplay, Platform::Resources::DefaultRoot(), std::nullopt) {}
    // On `resources`, from `--level` `startLevel`.
    BotLaunch(bool autoplay, const std::filesystem::path& resources, std::optional<int> startLevel)
        : test(resources), boot(test, [&](Splotter::LoaderSetup& setup) {
              setup.autoplay = {autoplay, std::nullopt};
              setup.autoplayRecord = record;
              setup.startLevel = startLevel;
          }) {}
    Platform::DiContainer* Container() { return boot.Container(); }
    LevelState State() { return Container()->Resolve<ILevelStateProvider>().CurrentState(); }

    Platform::LogCapture log;
    Testing::TestEngine test;
    std::shared_ptr<AutoPlayRecord> record = std::make_shared<AutoPlayRecord>();
    Testing::ProgramBoot boot;
};

TEST(AutoPlayer, WithoutTheOptionThereIsNoBotAndTheGameWaitsOnTheHomeScreen) {
    BotLaunch launch(false);
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return launch.Container() && launch.State() == LevelState::Prepared; }));
    EXPECT_FALSE(launch.Container()->HasBinding<AutoPlayer>());
    launch.test.Step(600);
    EXPECT_EQ(launch.State(), LevelState::Prepared) << "nobody pressed the home window's button";
    EXPECT_TRUE(launch.record->levels.empty());
}

TEST(AutoPlayer, PlaysTheLoopFromTheHomeScreenAndRecordsWhatTheGameSaw) {
    BotLaunch launch(true);
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return launch.Container() != nullptr; }));
    int started = 0;
    auto starts = launch.Container()->Resolve<Platform::SignalBus>().Subscribe<LevelStarted>([&] { ++started; });
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return launch.record->levels.size() >= 3; }, Testing::TestEngine::FixedStep,
                                     60 * 60 * 15))
        << "three levels did not end in fifteen minutes of play";
    auto& levels = launch.record->levels;
    EXPECT_EQ(levels.front().number, 1);
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(levels[i].number, levels[i - 1].number + (levels[i - 1].won ? 1 : 0)) << "a win moves on, a loss replays";
    }
    EXPECT_GE(started, 3) << "each level was started, the first from the home window";
    launch.test.Step(2);
    auto& provider = launch.Container()->Resolve<ILevelProvider>();
    EXPECT_EQ(launch.record->currentLevel, provider.CurrentLevelNumber());
    EXPECT_EQ(launch.record->bestScore, launch.Container()->Resolve<Orvane::Splotter::IScoreProvider>().BestScore());
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

// `--levels N` ends the run on the last result window as the player sees it: the run's last frame
// is its screenshot, and a window still fading in is a picture of nothing the player stops at.
TEST(AutoPlayer, QuitsOnceTheLastResultWindowHasOpened) {
    Testing::TestEngine test;
    auto record = std::make_shared<AutoPlayRecord>();
    Testing::ProgramBoot boot(test, [&](Splotter::LoaderSetup& setup) {
        setup.autoplay = {true, 1};
        setup.autoplayRecord = record;
        setup.startLevel = 1;
    });
    Corvid::Ui::Window<>* result = nullptr;
    bool opened = false;
    Platform::Connection opening;
    auto& app = test.Engine().App();
    for (int frame = 0; frame < 60 * 60 * 5 && !app.quitRequested; ++frame) {
        test.Step();
        if (result || !boot.Container()) continue;
        for (auto* window : boot.Container()->Resolve<Corvid::Ui::UiBuilder>().CurrentWindows())
            if (dynamic_cast<LevelCompletedWindow*>(window) || dynamic_cast<LevelFailedWindow*>(window)) {
                result = window;
                opening = window->Opened().Subscribe([&] { opened = true; });
            }
    }
    ASSERT_TRUE(app.quitRequested) << "the run did not end in five minutes of play";
    ASSERT_EQ(record->levels.size(), 1u);
    ASSERT_NE(result, nullptr) << "no result window came up";
    EXPECT_TRUE(opened) << "the run quit while the result window was still coming in";
}

// The shipped raised-sector level on a slow disc (the frozen fixture has it only on a faster one,
// where the bot never met the fault): after a clear the next raised sector can stand at the bottom
// with its trailing edge near, and the ball, a frame or two later than the forecast of its arrival,
// struck the green sector behind it. The game's draws are the same on every attempt, so the bot
// lost it the same way for ever.
TEST(AutoPlayer, WinsARaisedSectorLevelOnASlowDiscWithinAFewAttempts) {
    BotLaunch launch(true, Platform::Resources::DefaultRoot(), 5);
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] { return launch.Container() != nullptr; }));
    auto& levels = launch.record->levels;
    ASSERT_TRUE(Testing::StepUntil(launch.test, [&] {
        auto& provider = launch.Container()->Resolve<ILevelProvider>();
        return provider.CurrentLevelNumber() == 5 && provider.CurrentLevel() && provider.CurrentLevel()->Config;
    }));
    ASSERT_EQ(launch.Container()->Resolve<ILevelProvider>().CurrentLevel()->Config->LevelId, "meadow_3") << "the level this test is about moved";
    ASSERT_TRUE(Testing::StepUntil(
        launch.test, [&] { return levels.size() >= 3 || (!levels.empty() && levels.back().won); }, Testing::TestEngine::FixedStep,
        60 * 60 * 5));
    EXPECT_EQ(levels.front().number, 5);
    EXPECT_TRUE(levels.back().won) << "lost " << levels.size() << " times in a row";
}

}  // namespace
