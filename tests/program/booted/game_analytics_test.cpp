// The game's analytics events through the whole program: which service's journal receives which
// event when a level is played, and the finish of a level whose app was paused and never came back,
// sent by the next launch over the same data folder.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "level/levels.h"
#include "level/windows/level_windows.h"
#include "platform/services.h"
#include "support/program_boot.h"
#include "ui/ui.h"

namespace GameAnalyticsFlowTest {

using Testing::CurrentWindow;
using Testing::StepUntil;
using Lines = std::vector<std::string>;

// Names missing from this list are skipped by Routed, so the exact list comparisons below hold
// whatever else a journal records.
const Lines RoutedNames = {"LevelStarted", "LevelEnded", "level_start", "level_finish", "FPS"};

// The journal's routed events as "name" or "name key=value ...", for the keys asked for.
Lines Routed(const std::filesystem::path& journal, const std::vector<std::string>& keys = {}) {
    Lines out;
    // A journal that was never created fails to open, the loop body does not run and the result is
    // an empty list, the same as for a journal with no routed events.
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line);
        auto name = event["name"].get<std::string>();
        if (std::find(RoutedNames.begin(), RoutedNames.end(), name) == RoutedNames.end()) continue;
        // The pairs follow the order of `keys`, not that of the JSON, and a key the event lacks is
        // left out. dump() keeps the quotes of a string, so a result of fail reads result="fail"
        // while a progress of 0 reads progress=0.
        for (auto& key : keys)
            if (event["parameters"].contains(key)) name += " " + key + "=" + event["parameters"][key].dump();
        out.push_back(name);
    }
    return out;
}

struct PlayedLaunch : Testing::Launch {
    using Launch::Launch;

    // Returns void because the ASSERT macros need it; a failed one leaves only this helper, and
    // the calling test runs on.
    void StartFromHome() {
        ASSERT_TRUE(StepUntil(test, [&] { return CurrentWindow<Orvane::Levels::HomeWindow>(Container()) != nullptr; }));
        Testing::Tap(test, *CurrentWindow<Orvane::Levels::HomeWindow>(Container())->closeButton);
        ASSERT_EQ(Container().Resolve<Orvane::Levels::ILevelStateProvider>().CurrentState(), Orvane::Levels::LevelState::Started);
    }
    // Fires the failing signal directly, so a loss needs no balls shot. The level should be
    // started first, as its finish is what the tests look for.
    void Lose() { Container().Resolve<Platform::SignalBus>().FireWithInterfaces(Orvane::Levels::LevelFailing{}); }
};

TEST(GameAnalyticsJournals, EachServiceReceivesOnlyTheEventsAddressedToIt) {
    Testing::TempDir data;
    {
        // The inner block destroys the launch before its journals are read.
        PlayedLaunch launch(data.Path());
        ASSERT_TRUE(launch.placed);
        launch.StartFromHome();
        launch.test.Step(30);
        launch.Lose();
        // A whole frame-time window and the frame that closes it.
        launch.test.Step(1201);
    }
    const std::vector<std::string> keys = {"level", "level_number", "result", "progress"};
    // One key list serves both families of events: LevelStarted and LevelEnded carry `level`, the
    // other pair `level_number`. The same loss is "loose" in the first family and "fail" in the
    // second, and both spellings are compared exactly.
    EXPECT_EQ(Routed(data.Path() / Platform::FirebaseAnalyticsService::FileName, keys),
              (Lines{"LevelStarted level=1", "level_start level_number=1", R"(LevelEnded level=1 result="loose")",
                     R"(level_finish level_number=1 result="fail" progress=0)", "FPS"}));
    EXPECT_EQ(Routed(data.Path() / Platform::AppMetricaService::FileName, keys),
              (Lines{"level_start level_number=1", R"(level_finish level_number=1 result="fail" progress=0)"}));
    EXPECT_EQ(Routed(data.Path() / Platform::AppsFlyerService::FileName), Lines{});
    EXPECT_EQ(Routed(data.Path() / Platform::FacebookService::FileName), Lines{});
}

TEST(GameAnalyticsJournals, ALaunchPausedInALevelAndNeverResumedIsFinishedByTheNextOne) {
    Testing::TempDir data;
    {
        PlayedLaunch launch(data.Path());
        ASSERT_TRUE(launch.placed);
        launch.StartFromHome();
        launch.test.Step(30);
        // The level is still running when the pause comes, and the block ends without a resume, so
        // only the data folder carries the open level to the next launch.
        launch.test.Engine().App().SetPaused(true);
        launch.test.Step();
    }
    {
        PlayedLaunch next(data.Path());
        ASSERT_TRUE(next.placed);
        next.test.Step(5);
        EXPECT_TRUE(next.log.Contains("Should send level finish: True"));
    }
    {
        // A third launch over the same folder shows that the second one used up the pending
        // finish; otherwise the level would be finished twice.
        PlayedLaunch third(data.Path());
        ASSERT_TRUE(third.placed);
        EXPECT_TRUE(third.log.Contains("Should send level finish: False"));
    }
    const std::vector<std::string> keys = {"result", "progress"};
    const Lines expected = {"level_start", R"(level_finish result="game_closed" progress=0)"};
    EXPECT_EQ(Routed(data.Path() / Platform::AppMetricaService::FileName, keys), expected);
    // A level closed this way gets its level_finish but no LevelEnded, unlike the loss in the
    // first test.
    EXPECT_EQ(Routed(data.Path() / Platform::FirebaseAnalyticsService::FileName, keys),
              (Lines{"LevelStarted", "level_start", R"(level_finish result="game_closed" progress=0)"}));
}

TEST(GameAnalyticsJournals, APauseOnTheHomeScreenLeavesTheNextLaunchNothingToFinish) {
    Testing::TempDir data;
    {
        PlayedLaunch launch(data.Path());
        ASSERT_TRUE(launch.placed);
        // StartFromHome is not called here, so the pause finds the level Prepared rather than
        // Started, and nothing is left pending.
        launch.test.Engine().App().SetPaused(true);
        launch.test.Step();
        EXPECT_TRUE(launch.log.Contains("Check send level finish: IsPaused: True State: Prepared"));
    }
    PlayedLaunch next(data.Path());
    ASSERT_TRUE(next.placed);
    EXPECT_TRUE(next.log.Contains("Should send level finish: False"));
    // The level was never started in either launch, so even level_start is absent.
    EXPECT_EQ(Routed(data.Path() / Platform::AppMetricaService::FileName), Lines{});
}

}  // namespace GameAnalyticsFlowTest
