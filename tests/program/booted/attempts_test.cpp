// Attempts counted by the whole program over wins, losses and restarts, and kept by the save: a
// start counts when it goes through SwitchingToGame; the start from the home window does not; a
// win clears the current count, so the first start after it is attempt 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "ui/ui.h"
#include "support/program_boot.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::Launch;
using Testing::StepUntil;
using Lines = std::vector<std::string>;

// Plays one launch through the level windows, as the player's buttons do.
struct Play {
    explicit Play(Launch& launch) : launch(launch) {}

    IAttemptProvider& Attempts() { return launch.Container().Resolve<IAttemptProvider>(); }
    Platform::SignalBus& Bus() { return launch.Container().Resolve<Platform::SignalBus>(); }
    LevelState State() { return launch.Container().Resolve<ILevelStateProvider>().CurrentState(); }
    std::string Counts(const std::string& after) {
        return after + ": level " + std::to_string(launch.Levels().CurrentLevelNumber()) + " attempt " +
               std::to_string(Attempts().CurrentAttempt()) + " of " + std::to_string(Attempts().OverallStartedLevels());
    }
    void WaitStarted() { ASSERT_TRUE(StepUntil(launch.test, [&] { return State() == LevelState::Started; })); }
    template <class T>
    T& WaitFor() {
        EXPECT_TRUE(StepUntil(launch.test, [&] { return CurrentWindow<T>(launch.Container()) != nullptr; }));
        return *CurrentWindow<T>(launch.Container());
    }
    void StartFromHome() {
        Testing::Tap(launch.test, *WaitFor<HomeWindow>().closeButton);
        WaitStarted();
    }
    void Win() {
        Bus().FireWithInterfaces(LevelCompleting{});
        lines.push_back(Counts("won"));
        Testing::Tap(launch.test, *WaitFor<LevelCompletedWindow>().nextButton);
        WaitStarted();
        lines.push_back(Counts("next"));
    }
    void Lose() {
        Bus().FireWithInterfaces(LevelFailing{});
        Testing::Tap(launch.test, *WaitFor<LevelFailedWindow>().restartButton);
        WaitStarted();
        lines.push_back(Counts("retry"));
    }
    void Restart() {
        Bus().FireWithInterfaces(LevelRestarting{});
        ASSERT_TRUE(StepUntil(launch.test, [&] { return State() == LevelState::Preparing || State() == LevelState::Prepared; }));
        WaitStarted();
        lines.push_back(Counts("restart"));
    }

    Launch& launch;
    Lines lines;
};

TEST(Attempts, WinsLossesAndRestartsCountStartsAndTheCountsOutliveTheLaunch) {
    Testing::TempDir data;
    {
        Launch first(data.Path());
        ASSERT_TRUE(first.placed);
        Play play(first);
        play.StartFromHome();
        play.lines.push_back(play.Counts("home"));
        play.Lose();
        play.Lose();
        play.Win();
        play.Lose();
        play.Restart();
        play.Win();
        EXPECT_EQ(play.lines, (Lines{
                                  "home: level 1 attempt 0 of 0",  // the home window's start is not counted
                                  "retry: level 1 attempt 1 of 1",
                                  "retry: level 1 attempt 2 of 2",
                                  "won: level 2 attempt 0 of 2",
                                  "next: level 2 attempt 1 of 3",  // the first start after a win
                                  "retry: level 2 attempt 2 of 4",
                                  "restart: level 2 attempt 3 of 5",
                                  "won: level 3 attempt 0 of 5",
                                  "next: level 3 attempt 1 of 6",
                              }));
        play.Lose();
        EXPECT_EQ(play.lines.back(), "retry: level 3 attempt 2 of 7");
        first.Save();
        EXPECT_EQ(first.log.Count(Platform::LogLevel::Error), 0);
    }
    Launch second(data.Path());
    ASSERT_TRUE(second.placed);
    Play play(second);
    EXPECT_EQ(play.Counts("relaunched"), "relaunched: level 3 attempt 2 of 7");
    play.StartFromHome();
    play.Lose();
    EXPECT_EQ(play.lines, (Lines{"retry: level 3 attempt 3 of 8"}));
}

// A launch that ends between a win and its continue button: the advanced level and the cleared
// count were saved together, so the next launch does not carry the won level's attempts over.
TEST(Attempts, ALaunchEndingOnTheCompletedWindowStartsTheNextLevelAtAttemptOne) {
    Testing::TempDir data;
    {
        Launch first(data.Path());
        ASSERT_TRUE(first.placed);
        Play play(first);
        play.StartFromHome();
        play.Lose();
        play.Lose();
        play.Bus().FireWithInterfaces(LevelCompleting{});
        play.WaitFor<LevelCompletedWindow>();
        first.Save();
    }
    Launch second(data.Path());
    ASSERT_TRUE(second.placed);
    Play play(second);
    play.StartFromHome();
    play.Lose();
    EXPECT_EQ(play.lines, (Lines{"retry: level 2 attempt 1 of 3"}));
}

}  // namespace
