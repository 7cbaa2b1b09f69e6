// The pause through the whole program: the HUD's pause button holds the level (the disc, a ball in
// flight, the play time, the game's taps) for as many frames as it stays open, and its resume goes
// on from exactly there; its restart starts the level again as a retry does. The buttons click.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "game/target/hit_target_rotation.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_flow.h"
#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/windows/pause_window.h"
#include "level/pause/level_pause.h"
#include "tools/tools.h"
#include "ui/ui.h"
#include "localization/localization.h"
#include "platform/input.h"
#include "support/program_boot.h"
#include "sound/sound.h"

namespace {

using namespace Orvane::Levels;
using namespace Orvane::Splotter;
using Testing::CurrentWindow;
using Testing::Launch;
using Testing::StepUntil;

constexpr int PlayLevel = 3;  // a level whose disc turns from the start

// The switches of the shipped settings row: one tile each.
size_t SettingsRowSwitches() {
    // The number comes from the shipped template itself, so a switch added to the row needs no
    // change here. A file that cannot be opened or has no "children" makes nlohmann throw rather
    // than give a count of 0.
    std::ifstream file(Platform::Resources::DefaultRoot() / "Templates/Settings/SoundSettingsRow.json");
    return nlohmann::json::parse(file).at("children").size();
}

// Drives one launched program for the tests below. It keeps only references, so the Launch must
// outlive it, and it looks up the weapon, disc and windows afresh on every call because a restart
// replaces the level under it.
struct Paused {
    explicit Paused(Launch& launch) : launch(launch), c(launch.Container()) {}

    ILevelPause& Pause() { return c.Resolve<ILevelPause>(); }
    LevelState State() { return c.Resolve<ILevelStateProvider>().CurrentState(); }
    float PlayTime() { return c.Resolve<ITimeCounterController>().GamePlayTimeCounter().Time(); }
    Weapon* TheWeapon() { return CurrentWeapon(c.Resolve<ILevelViewProvider>()); }
    // Searches the level shown at the moment of the call. After a restart this is the new level's
    // disc, so a reference taken earlier must not be carried across one.
    HitTargetRotation& Disc() {
        auto discs = c.Resolve<ILevelViewProvider>().Level()->Owner().GetComponentsInChildren<HitTargetRotation>();
        EXPECT_EQ(discs.size(), 1u);
        return *discs.front();
    }
    glm::quat Angle() { return Disc().GetTransform().localRotation; }

    // Started, any colour-mix tutorial closed, the weapon loaded and ready, the game's input on.
    bool Playing() {
        // An open tutorial holds back the weapon's loading, so waiting without closing it would
        // run into the step limit. Enabled input is part of the condition because a restart turns
        // it off until the new level starts.
        return StepUntil(launch.test, [&] {
            if (auto* tutorial = CurrentWindow<MixTutorialWindow>(c); tutorial && tutorial->closeButton)
                Testing::Tap(launch.test, *tutorial->closeButton);
            auto* weapon = TheWeapon();
            return State() == LevelState::Started && weapon && weapon->Ready() &&
                   c.Resolve<Orvane::Input::IInputProvider>().IsEnabled();
        });
    }
    Platform::Button& PauseButton() {
        auto* window = CurrentWindow<GameWindow>(c);
        EXPECT_NE(window, nullptr);
        // The full name is needed: inside this struct a plain PauseButton means the method, not
        // the component. The component marks the object, and the Button to press sits beside it.
        auto buttons = window->Owner().GetComponentsInChildren<Orvane::Levels::PauseButton>();
        EXPECT_EQ(buttons.size(), 1u) << "the HUD has one pause button";
        return *buttons.front()->Owner().GetComponent<Platform::Button>();
    }
    PauseWindow& OpenPause() {
        Testing::Tap(launch.test, PauseButton());
        auto* window = CurrentWindow<PauseWindow>(c);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // A touch on the lower screen straight into the game's input, past the UI.
    void TapTheGame() {
        auto& input = Platform::InputSystem::Current();
        const glm::vec2 lower{360, 900};
        // Press and release go in on separate frames, so the game sees a whole tap. The two frames
        // after the release let it take effect before a caller counts anything.
        input.QueuePointerDown(Platform::PointerDevice::Touchscreen, lower);
        launch.test.Step();
        input.QueuePointerUp(Platform::PointerDevice::Touchscreen, lower);
        launch.test.Step(2);
    }

    Launch& launch;
    Platform::DiContainer& c;
};

TEST(Pause, TheLevelHoldsWhilePausedAndGoesOnFromThereOnResume) {
    Testing::TempDir data;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, PlayLevel);
    ASSERT_TRUE(launch.placed);
    Paused p(launch);
    ASSERT_TRUE(p.Playing());
    auto& bus = launch.Container().Resolve<Platform::SignalBus>();
    int strikes = 0, taps = 0;
    auto struck = bus.Subscribe<SectorStruck>([&](const SectorStruck&) { ++strikes; });
    auto tapped = launch.Container().Resolve<Orvane::Input::IInputProvider>().OnTap().Subscribe([&](glm::vec2) { ++taps; });

    // A ball on its way when the pause comes.
    p.TheWeapon()->Shoot();
    // One frame only: the ball has to be under way but not landed, or the later check that no
    // strike came during the pause would prove nothing.
    launch.test.Step();
    ASSERT_EQ(strikes, 0) << "the ball is still in flight";
    auto& window = p.OpenPause();
    ASSERT_TRUE(p.Pause().IsPaused());
    // The settings row as the home screen has it (every switch of the list) and the language switch.
    EXPECT_EQ(window.Owner().GetComponentsInChildren<Corvid::Sounds::SettingsToggle>().size(),
              SettingsRowSwitches());
    EXPECT_EQ(window.Owner().GetComponentsInChildren<Corvid::Localization::OpenLocalizationSwitchButton>().size(), 1u);
    // The readings are taken once the pause is open. The frames spent on tapping the button may
    // still have moved the disc and the clock.
    const auto angle = p.Angle();
    const float playTime = p.PlayTime();
    const float speed = p.Disc().CurrentSpeed();
    // With a disc at rest, equal angles before and after would say nothing about the pause.
    ASSERT_NE(speed, 0.0f) << "the disc was turning";

    // The wait is as long as the limit given below for the ball to land after the resume, so a
    // ball that was not held would have struck within it.
    launch.test.Step(240);
    p.TapTheGame();
    // Exact equality is meant for the angle and the time: a held level must not creep on even by
    // one frame's worth.
    EXPECT_EQ(p.Angle(), angle) << "the disc turned";
    EXPECT_EQ(p.PlayTime(), playTime) << "the level's clock ran";
    EXPECT_EQ(strikes, 0) << "the ball flew on";
    EXPECT_EQ(taps, 0) << "a tap reached the game";
    EXPECT_EQ(p.State(), LevelState::Started);
    // The disc keeps its speed although it stands still. The pause holds its turning without
    // setting the speed to zero, which is what lets it go on as before.
    EXPECT_EQ(p.Disc().CurrentSpeed(), speed);

    Testing::Tap(launch.test, *window.resumeButton);
    EXPECT_FALSE(p.Pause().IsPaused());
    EXPECT_EQ(CurrentWindow<PauseWindow>(launch.Container()), nullptr);
    ASSERT_TRUE(StepUntil(launch.test, [&] { return strikes > 0; }, Testing::TestEngine::FixedStep, 240)) << "the ball lands";
    EXPECT_NE(p.Angle(), angle) << "the disc turns again";
    EXPECT_GT(p.PlayTime(), playTime);
    p.TapTheGame();
    // Exactly 1, not 2: the tap made during the pause was dropped, not stored up and delivered
    // after the resume.
    EXPECT_EQ(taps, 1) << "the game hears taps again";
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

TEST(Pause, RestartStartsTheLevelAgainAsARetryDoes) {
    Testing::TempDir data;
    Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, PlayLevel);
    ASSERT_TRUE(launch.placed);
    Paused p(launch);
    ASSERT_TRUE(p.Playing());
    auto& c = launch.Container();
    auto& attempts = c.Resolve<IAttemptProvider>();
    auto& score = c.Resolve<IScoreProvider>();
    // Points in the run, as a spent bonus ball brings them.
    c.Resolve<Platform::SignalBus>().Fire(BonusBallSpent{25, 1});
    ASSERT_EQ(score.CurrentScore(), 25);
    const int attempt = attempts.CurrentAttempt();
    const int level = launch.Levels().CurrentLevelNumber();
    // Kept for its address alone, to be compared after the restart. The area itself may be gone by
    // then and must not be used.
    auto& area = *c.Resolve<Orvane::IProvider<ILevelParent>>().Instance().CurrentArea();

    std::vector<std::string> fired;
    auto& bus = c.Resolve<Platform::SignalBus>();
    // Subscribed after the level is in play, so the list holds only what the restart fires.
    // Comparing the whole list later shows both that the restart was announced once and that no
    // failure came with it.
    auto restarting = bus.Subscribe<LevelRestarting>([&] { fired.push_back("restarting"); });
    auto failing = bus.Subscribe<LevelFailing>([&] { fired.push_back("failing"); });
    auto& window = p.OpenPause();
    Testing::Tap(launch.test, *window.restartButton);
    EXPECT_EQ(fired, std::vector<std::string>{"restarting"}) << "a restart, not a loss";
    EXPECT_FALSE(p.Pause().IsPaused());
    EXPECT_EQ(launch.test.Engine().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(c.Resolve<Orvane::Input::IInputProvider>().IsEnabled()) << "the game's input is off until the level starts again";
    EXPECT_EQ(score.CurrentScore(), 0) << "the run is given up";

    // Input was just seen to be off, so this wait cannot be satisfied by the old level; it ends
    // only when input is enabled again for the new one.
    ASSERT_TRUE(p.Playing());
    EXPECT_EQ(launch.Levels().CurrentLevelNumber(), level);
    EXPECT_EQ(attempts.CurrentAttempt(), attempt + 1) << "counted as the retry's start is";
    EXPECT_NE(c.Resolve<Orvane::IProvider<ILevelParent>>().Instance().CurrentArea(), &area) << "the level is made anew";
    const auto angle = p.Angle();
    launch.test.Step(30);
    EXPECT_NE(p.Angle(), angle) << "the new level's disc turns";
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

TEST(Pause, OnlyALevelInPlayPauses) {
    Testing::TempDir data;
    // No level number is passed, so the program stays at the home window instead of going on into
    // play.
    Launch launch(data.Path());  // the home window, with the level prepared behind it
    ASSERT_TRUE(launch.placed);
    Paused p(launch);
    EXPECT_NE(p.State(), LevelState::Started);
    // A refused pause reports false and leaves no trace: the time scale checked next is still 1.
    EXPECT_FALSE(p.Pause().Pause());
    EXPECT_EQ(launch.test.Engine().GetTime().timeScale, 1.0f);
}

}  // namespace
