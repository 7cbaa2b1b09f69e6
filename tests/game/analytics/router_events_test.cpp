// Every event the routers make: its tag, name and parameters (each with its kind), in the order
// they are sent, for each signal the game raises.

#include <gtest/gtest.h>

#include "router_world.h"

namespace RouterEventsTest {

using namespace Corvid::Advertising;
using GameAnalyticsTest::RouterWorld;
using Orvane::Game::Analytics::FPSAnalyzed;
using Orvane::Levels::LevelOrderType;
using Lines = std::vector<std::string>;

// Level 3 ("main_03", an ordered main level) in play, 12 levels started so far, 8.5 s of play in
// 40.25 s since start-up.
void PlayLevelThree(RouterWorld& w) {
    // Level and attempt count have to be in place before the signal, since the events it triggers
    // report them.
    w.levels.Set(3, "main_03");
    w.attempts.overall = 12;
    w.bus.Fire(Orvane::Levels::LevelStarted{});
    // Discards the start events, so a case that calls this compares only what its own signal
    // sends.
    w.analytics.Take();
    // Both times are exact in binary, so they appear in the expected text as 8.5 and 40.25 without
    // rounding digits.
    w.timers.gamePlay.time = 8.5f;
    w.timers.total.time = 40.25f;
}

// The win's first command has already moved the current level on when the end is heard.
void MoveOnToLevelFour(RouterWorld& w) { w.levels.Set(4, "main_04"); }

// The level parameters as the start and ad-watch events carry them, with difficulty, type and mode
// in lower case. Their order counts, because events are compared as whole text.
const std::string L3 =
    "level_number:int=3, level_name:text=main_03, level_count:int=12, level_diff:text=default, level_random:bool=false, "
    "level_type:text=normal, game_mode:text=normal";
// The same level as the finish event reports it: "Default" and "Normal" keep their capitals here,
// so the two strings cannot be swapped.
const std::string Finish3 =
    "level_number:int=3, level_name:text=main_03, level_count:int=12, level_diff:text=Default, level_random:bool=false, "
    "level_type:text=Normal, game_mode:text=Normal";

// For events that go to both services. Firebase comes first, and the comparison is sensitive to
// that order.
Lines Twice(const std::string& event) { return {"[firebase] " + event, "[appmetrica] " + event}; }
// Takes the first list by value and appends to that copy, which lets a case put a Firebase-only
// event ahead of a pair from Twice.
Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the table: `act` prepares the world and raises the signal, and `sent` is the complete
// log expected afterwards. The name also becomes the test's name, so it must be unique and a valid
// identifier.
struct EventCase {
    const char* name;
    std::function<void(RouterWorld&)> act;
    Lines sent;
    // GoogleTest finds this when it reports a parameter and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class RouterEvents : public testing::TestWithParam<EventCase> {};

// The log is compared as a whole, so a missing event, an extra one or a changed order fails just
// as a wrong parameter does.
TEST_P(RouterEvents, NameTagsAndParametersInOrder) {
    Testing::TempDir folder;
    RouterWorld world(folder.Path());
    // Empties the log of anything sent while the routers were being set up.
    world.analytics.Take();
    GetParam().act(world);
    EXPECT_EQ(world.analytics.Take(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouterEvents,
    testing::Values(
        EventCase{"LevelStarted",
                  [](RouterWorld& w) {
                      // This case does not use PlayLevelThree, because that helper throws away the
                      // very events checked here.
                      w.levels.Set(3, "main_03");
                      w.attempts.overall = 12;
                      w.bus.Fire(Orvane::Levels::LevelStarted{});
                  },
                  Join({"[firebase] LevelStarted {level:int=3}"}, Twice("level_start {" + L3 + "}"))},
        EventCase{"RandomlyPickedLevelStarted",
                  [](RouterWorld& w) {
                      // Past the ordered levels the number and the name part ways: number 31 plays
                      // "main_05". The events must report both as they are and set level_random to
                      // true.
                      w.levels.Set(31, "main_05", LevelOrderType::Randomized);
                      w.attempts.overall = 40;
                      w.bus.Fire(Orvane::Levels::LevelStarted{});
                  },
                  Join({"[firebase] LevelStarted {level:int=31}"},
                       Twice("level_start {level_number:int=31, level_name:text=main_05, level_count:int=40, "
                             "level_diff:text=default, level_random:bool=true, level_type:text=normal, game_mode:text=normal}"))},
        EventCase{"WonLevelIsTheOnePlayedNotTheNextOne",
                  [](RouterWorld& w) {
                      // The start signal is heard at level 3 and the current level then moves to 4
                      // before the win is fired. The expected events still say 3 and "main_03", so
                      // the level has to be remembered from the start and not read at the end.
                      PlayLevelThree(w);
                      MoveOnToLevelFour(w);
                      w.bus.FireWithInterfaces(Orvane::Levels::LevelCompleting{});
                  },
                  Join({"[firebase] LevelEnded {level:int=3, result:text=win, playTime:float=8.5, totalTime:float=40.25}"},
                       Twice("level_finish {" + Finish3 + ", result:text=win, time:float=8.5, progress:int=100, continue:int=0}"))},
        EventCase{"LostLevel",
                  [](RouterWorld& w) {
                      // The two events word a loss differently, "loose" in LevelEnded and "fail"
                      // in level_finish, and progress is 0 where a win gives 100.
                      PlayLevelThree(w);
                      w.bus.FireWithInterfaces(Orvane::Levels::LevelFailing{});
                  },
                  Join({"[firebase] LevelEnded {level:int=3, result:text=loose, playTime:float=8.5, totalTime:float=40.25}"},
                       Twice("level_finish {" + Finish3 + ", result:text=fail, time:float=8.5, progress:int=0, continue:int=0}"))},
        EventCase{"RestartSendsNoFinish",
                  [](RouterWorld& w) {
                      // The start events were already taken by the helper, so the empty list means
                      // that the restart itself sends nothing.
                      PlayLevelThree(w);
                      w.bus.FireWithInterfaces(Orvane::Levels::LevelRestarting{});
                  },
                  {}},
        EventCase{"InterstitialRequestAnsweredNo",
                  [](RouterWorld& w) { w.bus.Fire(InterstitialAdRequested{"LevelCompleted", false}); },
                  Twice("video_ads_available {ad_type:text=interstitial, placement:text=levelcompleted, "
                        "result:text=not_available, connection:bool=true}")},
        EventCase{"InterstitialRequestAnsweredYesOffline",
                  [](RouterWorld& w) {
                      // Changed after the routers were built, so the connection must be read when
                      // the event is sent. The answer and the connection are independent: an ad
                      // can be ready while the device is offline.
                      w.application.internetReachability = Platform::NetworkReachability::NotReachable;
                      w.bus.Fire(InterstitialAdRequested{"LevelFailed", true});
                  },
                  Twice("video_ads_available {ad_type:text=interstitial, placement:text=levelfailed, result:text=success, "
                        "connection:bool=false}")},
        EventCase{"RewardedRequestOnMobileData",
                  [](RouterWorld& w) {
                      // Mobile data counts as a connection just as the default does; of the values
                      // tried here only NotReachable gives false.
                      w.application.internetReachability = Platform::NetworkReachability::ReachableViaCarrierDataNetwork;
                      w.bus.Fire(RewardedAdRequested{"Revive", true});
                  },
                  Twice("video_ads_available {ad_type:text=rewarded, placement:text=revive, result:text=success, "
                        "connection:bool=true}")},
        EventCase{"InterstitialStarted",
                  [](RouterWorld& w) { w.bus.Fire(InterstitialAdStarted{"LevelFailed"}); },
                  Twice("video_ads_started {ad_type:text=interstitial, placement:text=levelfailed, result:text=start, "
                        "connection:bool=true}")},
        EventCase{"RewardedStarted",
                  [](RouterWorld& w) { w.bus.Fire(RewardedAdStarted{"Revive"}); },
                  Twice("video_ads_started {ad_type:text=rewarded, placement:text=revive, result:text=start, "
                        "connection:bool=true}")},
        EventCase{"InterstitialClicked",
                  [](RouterWorld& w) {
                      // A level has to be in play here because video_ads_watch carries the level
                      // parameters, which the request and start events do not.
                      PlayLevelThree(w);
                      // One signal gives two forms: ShowAdInt keeps the placement's capitals and
                      // sends the result as an enum, while video_ads_watch lowers the placement
                      // and sends the result as text.
                      w.bus.Fire(InterstitialAdWatched{"LevelCompleted", AdWatchResult::Clicked});
                  },
                  Join({"[firebase] ShowAdInt {level:int=3, placement:text=LevelCompleted, result:enum=Clicked}"},
                       Twice("video_ads_watch {ad_type:text=interstitial, placement:text=levelcompleted, result:text=clicked, "
                             "connection:bool=true, " + L3 + "}"))},
        EventCase{"RewardedWatched",
                  [](RouterWorld& w) {
                      // The rewarded counterpart differs in the Firebase event's name, ShowAdRw,
                      // and in the ad type; the level parameters are the same.
                      PlayLevelThree(w);
                      w.bus.Fire(RewardedAdWatched{"Revive", AdWatchResult::Watched});
                  },
                  Join({"[firebase] ShowAdRw {level:int=3, placement:text=Revive, result:enum=Watched}"},
                       Twice("video_ads_watch {ad_type:text=rewarded, placement:text=revive, result:text=watched, "
                             "connection:bool=true, " + L3 + "}"))},
        EventCase{"RewardedClosedIsCanceled",
                  [](RouterWorld& w) {
                      // ShowAdRw keeps the exact outcome, Closed, while video_ads_watch folds it
                      // into "canceled".
                      PlayLevelThree(w);
                      w.bus.Fire(RewardedAdWatched{"Revive", AdWatchResult::Closed});
                  },
                  Join({"[firebase] ShowAdRw {level:int=3, placement:text=Revive, result:enum=Closed}"},
                       Twice("video_ads_watch {ad_type:text=rewarded, placement:text=revive, result:text=canceled, "
                             "connection:bool=true, " + L3 + "}"))},
        EventCase{"InterstitialNotAvailableIsCanceled",
                  [](RouterWorld& w) {
                      // An ad that never appeared is still reported as a watch event, with the
                      // same "canceled" as one that was closed early.
                      PlayLevelThree(w);
                      w.bus.Fire(InterstitialAdWatched{"LevelFailed", AdWatchResult::NotAvailable});
                  },
                  Join({"[firebase] ShowAdInt {level:int=3, placement:text=LevelFailed, result:enum=NotAvailable}"},
                       Twice("video_ads_watch {ad_type:text=interstitial, placement:text=levelfailed, result:text=canceled, "
                             "connection:bool=true, " + L3 + "}"))},
        EventCase{"FrameTimeStatistics",
                  [](RouterWorld& w) { w.bus.Fire(FPSAnalyzed{16.5f, 120.25f, 16.25f, 17.5f, 33.75f}); },
                  {"[firebase] FPS {avgFrameLength:float=16.5, maxFrameLenght:float=120.25, medFrameLenght:float=16.25, "
                   "percentile_80:float=17.5, percentile_95:float=33.75}"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the naming functions directly, which reaches formats and outcomes that no case in the
// table above raises.
TEST(AdNames, EveryFormatAndOutcomeHasItsText) {
    using Orvane::Game::Analytics::AdTypeName;
    using Orvane::Game::Analytics::AdWatchResultName;
    EXPECT_STREQ(AdTypeName(AdFormat::Interstitial), "interstitial");
    EXPECT_STREQ(AdTypeName(AdFormat::Rewarded), "rewarded");
    EXPECT_STREQ(AdTypeName(AdFormat::Banner), "banner");
    EXPECT_STREQ(AdTypeName(AdFormat::Mrec), "mrec");
    // A value outside the named formats must still give a text, since the result goes straight
    // into an event.
    EXPECT_STREQ(AdTypeName(static_cast<AdFormat>(9)), "unknown");
    // Only Watched and Clicked keep a text of their own; the other five outcomes share "canceled",
    // so that text alone does not tell why an ad was not seen.
    const std::pair<AdWatchResult, const char*> outcomes[] = {
        {AdWatchResult::Watched, "watched"},       {AdWatchResult::Clicked, "clicked"},
        {AdWatchResult::Closed, "canceled"},       {AdWatchResult::NotAvailable, "canceled"},
        {AdWatchResult::Disabled, "canceled"},     {AdWatchResult::NotTimeForAd, "canceled"},
        {AdWatchResult::OnCooldown, "canceled"},
    };
    // The outcome's own name is added to the message, because with five equal texts the expected
    // value would not show which entry failed.
    for (auto& [result, text] : outcomes) EXPECT_STREQ(AdWatchResultName(result), text) << ToString(result);
}

}  // namespace RouterEventsTest
