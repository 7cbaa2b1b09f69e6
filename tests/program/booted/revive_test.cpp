// The revive offer in the whole program: ProcessFail on a level past the tutorials opens the revive
// window and holds the loss. Refusing (its control or the countdown) lets LevelFailing through;
// reviving keeps the level in play with its clock running, and ends the held sequence instead of
// leaving it waiting. Tutorial levels and a second fail in the same play go straight to the loss.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "level/revive/revive_window.h"
#include "ui/ui.h"
#include "platform/input.h"
#include "support/program_boot.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Levels;
using Testing::CurrentWindow;
using Testing::StepUntil;
using Lines = std::vector<std::string>;

class Revive : public ::testing::Test {
protected:
    // `level`: the level the command line names, started from the home window by itself.
    explicit Revive(int level = 3) : test(Testing::LevelFixture::Shared(), data.Path()), boot(test, "", Splotter::ProgramModules(), level) {
        EXPECT_TRUE(StepUntil(test, [&] { return boot.Container() != nullptr; }));
        journal.emplace(Bus());
        journal->On<ProcessFail>([this] { lines.push_back("ProcessFail"); });
        journal->On<LevelFailing>([this] { lines.push_back("LevelFailing"); });
        journal->On<LevelCompleting>([this] { lines.push_back("LevelCompleting"); });
        EXPECT_TRUE(StepUntil(test, [&] { return State() == LevelState::Started; }));
        test.Step(5);
    }

    Platform::DiContainer& Container() { return *boot.Container(); }
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    LevelState State() { return Container().Resolve<ILevelStateProvider>().CurrentState(); }
    ITimeCounter& PlayTime() { return Container().Resolve<ITimeCounterController>().GamePlayTimeCounter(); }
    ReviveConfig& Config() { return Container().Resolve<LevelBasedConfigs>().ReviveConfig; }
    ReviveWindow* Window() { return CurrentWindow<ReviveWindow>(Container()); }
    Lines Take() { return std::exchange(lines, {}); }
    // A fail being processed; the revive window, when one opened.
    ReviveWindow* Fail() {
        Bus().Fire(ProcessFail{});
        test.Step();
        return Window();
    }

    Platform::LogCapture log;
    Testing::TempDir data;
    Testing::TestEngine test;
    Testing::ProgramBoot boot;
    Lines lines;
    std::optional<Testing::SignalJournal> journal;
};

TEST_F(Revive, RefusingThroughTheControlLetsTheLossThroughWithThePlayClockStopped) {
    auto* window = Fail();
    ASSERT_NE(window, nullptr) << "level 3 is past the tutorials and the gap";
    EXPECT_EQ(Take(), Lines{"ProcessFail"}) << "the loss waits for the answer";
    EXPECT_TRUE(PlayTime().IsPaused());
    float stopped = PlayTime().Time();
    test.Step(30);
    EXPECT_EQ(Take(), Lines{});
    Testing::Tap(test, *window->refuseButton);
    EXPECT_EQ(Take(), Lines{"LevelFailing"});
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(StepUntil(test, [&] { return CurrentWindow<LevelFailedWindow>(Container()) != nullptr; }));
    EXPECT_EQ(PlayTime().Time(), stopped);
    EXPECT_FALSE(log.Contains("TryReviveCommand was canceled"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Revive, TheCountdownRunningOutIsARefusal) {
    ASSERT_NE(Fail(), nullptr);
    int frames = 0;
    ASSERT_TRUE(StepUntil(test, [&] { return (!lines.empty() && lines.back() == "LevelFailing") || (++frames, false); }));
    EXPECT_NEAR(frames * Testing::TestEngine::FixedStep, Config().Duration, 3 * Testing::TestEngine::FixedStep);
    EXPECT_EQ(Take(), (Lines{"ProcessFail", "LevelFailing"}));
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(Revive, ARevivedLevelPlaysOnAndItsHeldSequenceEnds) {
    auto* window = Fail();
    ASSERT_NE(window, nullptr);
    test.Step(10);
    window->Revive();  // what a watched advertisement ends in
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(log.Contains("TryReviveCommand was canceled")) << "the held sequence ends instead of waiting for ever";
    float resumed = PlayTime().Time();
    EXPECT_FALSE(PlayTime().IsPaused());
    test.Step(400);  // past any countdown and fail delay
    EXPECT_EQ(Take(), Lines{"ProcessFail"}) << "no loss";
    EXPECT_EQ(State(), LevelState::Started);
    EXPECT_GT(PlayTime().Time(), resumed) << "the level's clock runs again";
    EXPECT_EQ(CurrentWindow<LevelFailedWindow>(Container()), nullptr);

    // One revive per play of a level: the next fail is a loss straight away.
    EXPECT_EQ(Fail(), nullptr);
    EXPECT_EQ(Take(), (Lines{"ProcessFail", "LevelFailing"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// Only the scene going away removes the window unanswered; nothing is decided then, and the held
// sequence still ends.
TEST_F(Revive, AWindowGoneWithoutAnAnswerReleasesTheHeldSequenceWithoutALoss) {
    auto* window = Fail();
    ASSERT_NE(window, nullptr);
    window->Owner().Destroy();
    test.Step(2);  // destroyed at the end of one frame; the held sequence ends at the next one's continuations
    EXPECT_TRUE(log.Contains("TryReviveCommand was canceled"));
    test.Step(400);
    EXPECT_EQ(Take(), Lines{"ProcessFail"});
}

class TutorialRevive : public Revive {
protected:
    TutorialRevive() : Revive(1) {}
};

TEST_F(TutorialRevive, ATutorialLevelGoesStraightToTheLoss) {
    Config().LevelsBetweenProposals = 0;
    EXPECT_EQ(Fail(), nullptr);
    EXPECT_EQ(Take(), (Lines{"ProcessFail", "LevelFailing"}));
}

}  // namespace
