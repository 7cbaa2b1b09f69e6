// The finish of a level the app was closed in: a pause in the middle of a level raises the stored
// flag, any finish lowers it, and the next launch sends "game_closed" when it finds it raised.
// Each "launch" is a new set of routers over the same preference folder.

#include <gtest/gtest.h>

#include "platform/log.h"
#include "router_world.h"

namespace InterruptedLevelTest {

using GameAnalyticsTest::RouterWorld;
using Orvane::Levels::LevelState;
using Lines = std::vector<std::string>;

// Reduces each sent event named level_finish to its tag and result, so "[firebase] level_finish
// {..., result:text=win, time:float=0, ...}" becomes "[firebase] win". The 12 is the length of
// "result:text=", and the value runs to the next comma, so result must be present and must not be
// the last parameter.
std::vector<std::string> FinishResults(const Lines& sent) {
    std::vector<std::string> out;
    for (auto& line : sent) {
        if (line.find(" level_finish ") == std::string::npos) continue;
        auto at = line.find("result:text=");
        out.push_back(line.substr(0, line.find(']') + 1) + " " +
                      line.substr(at + 12, line.find(',', at) - at - 12));
    }
    return out;
}

// PausedIn and NextLaunch each build a RouterWorld and drop it on return. Dropping it without a
// finish signal plays the kill, and only what was stored in the folder reaches the next launch.
class InterruptedLevel : public ::testing::Test {
protected:
    // A launch that starts level 5 and is paused in `state`.
    void PausedIn(LevelState state) {
        RouterWorld first(folder.Path());
        first.gameStart.Start();
        first.levels.Set(5, "main_05");
        // The signal doesn't move the fake level state, so the state under test is set by hand
        // afterwards.
        first.bus.Fire(Orvane::Levels::LevelStarted{});
        first.levelState.state = state;
        // Capture begins after the game start, which logs a line of its own that would otherwise
        // end up in pauseLog.
        Platform::LogCapture log;
        first.pauseTracker.applicationPause.Invoke(true);
        pauseLog = log.Texts(Platform::LogLevel::Info);
    }
    // The next launch, up to its game start: what it sent and logged.
    Lines NextLaunch(float playTime = 0.0f) {
        RouterWorld next(folder.Path());
        next.levels.Set(5, "main_05");
        // Level and play time must be in place before Start(), because a pending finish is sent
        // during that call and reads them then.
        next.timers.gamePlay.time = playTime;
        Platform::LogCapture log;
        next.gameStart.Start();
        nextLog = log.Texts(Platform::LogLevel::Info);
        return next.analytics.Take();
    }

    // The one thing two launches share. It belongs to the fixture, so the passes of a loop inside
    // one test share it too, and each pass has to leave the flag lowered for the next.
    Testing::TempDir folder;
    Lines pauseLog, nextLog;
};

TEST_F(InterruptedLevel, APauseInPlayThenAKillSendsOneGameClosedFinishAtTheNextStart) {
    // Completing and Failing still count as being in the level: the state has moved on, but no
    // finish signal has been fired in this launch.
    for (auto state : {LevelState::Started, LevelState::Completing, LevelState::Failing}) {
        PausedIn(state);
        EXPECT_EQ(pauseLog, (Lines{std::string("Check send level finish: IsPaused: True State: ") + Orvane::Levels::ToString(state),
                                   "Should send level finish in next session"}));
        // The 3.25 is set on the second launch's game play timer and comes back as
        // time:float=3.25, so the time is read when the finish is sent, not kept from the paused
        // launch.
        auto sent = NextLaunch(3.25f);
        EXPECT_EQ(nextLog, Lines{"Should send level finish: True"});
        const std::string closed =
            "level_finish {level_number:int=5, level_name:text=main_05, level_count:int=0, level_diff:text=Default, "
            "level_random:bool=false, level_type:text=Normal, game_mode:text=Normal, result:text=game_closed, "
            "time:float=3.25, progress:int=0, continue:int=0}";
        EXPECT_EQ(sent, (Lines{"[firebase] " + closed, "[appmetrica] " + closed})) << Orvane::Levels::ToString(state);
        // Sent once: the launch after that finds the flag lowered.
        EXPECT_EQ(NextLaunch(), Lines{});
        EXPECT_EQ(nextLog, Lines{"Should send level finish: False"});
    }
}

TEST_F(InterruptedLevel, APauseOutsideALevelRaisesNothing) {
    for (auto state : {LevelState::None, LevelState::Preparing, LevelState::Prepared, LevelState::Completed, LevelState::Failed}) {
        PausedIn(state);
        // Just the check is logged. The second line, about sending in the next session, goes with
        // raising the flag and must be absent here.
        EXPECT_EQ(pauseLog, Lines{std::string("Check send level finish: IsPaused: True State: ") + Orvane::Levels::ToString(state)});
        EXPECT_EQ(NextLaunch(), Lines{}) << Orvane::Levels::ToString(state);
    }
}

TEST_F(InterruptedLevel, ComingBackFromThePauseIsNotAPause) {
    RouterWorld first(folder.Path());
    first.gameStart.Start();
    first.levelState.state = LevelState::Started;
    Platform::LogCapture log;
    // False is the return to the foreground. The state is Started, so the argument alone keeps the
    // flag from being raised.
    first.pauseTracker.applicationPause.Invoke(false);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Info), Lines{"Check send level finish: IsPaused: False State: Started"});
    EXPECT_EQ(NextLaunch(), Lines{});
}

TEST_F(InterruptedLevel, AFinishAfterThePauseIsTheOnlyFinish) {
    for (bool won : {true, false}) {
        {
            RouterWorld first(folder.Path());
            first.gameStart.Start();
            first.bus.Fire(Orvane::Levels::LevelStarted{});
            first.levelState.state = LevelState::Started;
            first.pauseTracker.applicationPause.Invoke(true);
            first.pauseTracker.applicationPause.Invoke(false);
            // Empties the record, so that the comparison below sees only what the finish signal
            // sends.
            first.analytics.Take();
            if (won) first.bus.FireWithInterfaces(Orvane::Levels::LevelCompleting{});
            else first.bus.FireWithInterfaces(Orvane::Levels::LevelFailing{});
            EXPECT_EQ(FinishResults(first.analytics.Take()),
                      (Lines{won ? "[firebase] win" : "[firebase] fail", won ? "[appmetrica] win" : "[appmetrica] fail"}));
        }
        // The pause had raised the flag. Had the win or the loss not lowered it, this start would
        // send a second finish, as game_closed.
        EXPECT_EQ(NextLaunch(), Lines{}) << (won ? "won" : "lost");
    }
}

}  // namespace InterruptedLevelTest
