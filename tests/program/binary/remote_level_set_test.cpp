// Remote level values that parse but cannot be played, through the program itself: the launch that
// receives one and the next launch without any remote config both play level 1 of the built-in set
// (the fixture's levels, which the remote values below name).

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/child_process.h"
#include "support/harness.h"
#include "support/level_fixture.h"

namespace {

std::string OutputOf(const std::string& arguments) {
    return Testing::RunSplotter(Testing::Words(arguments),
                                {.environment = {"SPLOTTER_RESOURCES=" + Testing::LevelFixture::Shared().string()}})
        .output;
}

// One built-in level replaced: tutorial_1 with `changes` merged in.
std::string TutorialWith(const nlohmann::json& changes) {
    nlohmann::json level = {{"LevelId", "tutorial_1"}, {"AreaId", "tutorial_red"}, {"MovementPattern", "slow_clockwise"}};
    level.update(changes);
    return nlohmann::json::array({level}).dump();
}

TEST(RemoteLevelSet, ASetThatCannotBePlayedGivesWayToTheBuiltInOneAndIsNotKept) {
    struct Case {
        const char* what;
        std::string key, value;
        const char* reported;  // in the first launch's log
    };
    const std::string rejected = "Config record LevelBasedConfigs rejected its values";
    const Case cases[] = {
        {"empty main order", "levels_order", R"({"MainLevelsOrder": []})", "LevelsOrder.MainLevelsOrder is empty"},
        {"unknown main id", "levels_order", R"({"MainLevelsOrder": ["nope"]})", "Cannot find config for nope"},
        {"unknown tutorial id", "levels_order", R"({"TutorialLevelsOrder": ["ghost"], "MainLevelsOrder": ["level_1"]})",
         "Cannot find config for ghost"},
        {"cycle start before the list", "levels_order",
         R"({"CyclingEnabled": true, "CyclingStartNumber": 0, "MainLevelsOrder": ["level_1"]})", "CyclingStartNumber 0"},
        {"cycle start past the list", "levels_order",
         R"({"CyclingEnabled": true, "CyclingStartNumber": 2, "MainLevelsOrder": ["level_1"]})", "CyclingStartNumber 2"},
        {"random start past the list", "levels_order",
         R"({"CyclingEnabled": true, "RandomEnabled": true, "RandomStartNumber": 9, "MainLevelsOrder": ["level_1"]})",
         "RandomStartNumber 9"},
        {"cycle start too large for its type", "levels_order", R"({"CyclingStartNumber": 1e30, "MainLevelsOrder": []})",
         "does not fit"},
        {"empty area", "level_tutorial", TutorialWith({{"AreaId", ""}}), "not a plain area id"},
        {"dot area", "level_tutorial", TutorialWith({{"AreaId", "."}}), "not a plain area id"},
        {"a scene of the program", "level_tutorial", TutorialWith({{"AreaId", "Game"}}), "not a plain area id"},
        {"a path out of the areas", "level_tutorial", TutorialWith({{"AreaId", "../Areas/x"}}), "not a plain area id"},
        {"an absolute path", "level_tutorial", TutorialWith({{"AreaId", "/etc/passwd"}}), "not a plain area id"},
        {"an area that is not shipped", "level_tutorial", TutorialWith({{"AreaId", "nowhere"}}),
         "Area with id nowhere wasn't found"},
        {"empty level id", "level_tutorial", TutorialWith({{"LevelId", ""}}), "empty LevelId"},
        {"unknown completion mode", "level_tutorial", TutorialWith({{"LevelCompletionMode", "Fly"}}),
         "Unknown enumeration value"},
        {"completion mode out of range", "level_tutorial", TutorialWith({{"LevelCompletionMode", 7}}),
         "Unknown enumeration value"},
        {"level text that is no array", "level_tutorial", R"({"LevelId": "tutorial_1", "AreaId": "tutorial_red"})",
         "is not a JSON array"},
    };
    // Each case is two launches of the program; the cases run side by side.
    struct Launches {
        std::string first, second;
    };
    std::vector<std::unique_ptr<Testing::TempDir>> folders;
    std::vector<std::future<Launches>> runs;
    for (auto& c : cases) {
        folders.push_back(std::make_unique<Testing::TempDir>());
        auto folder = folders.back()->Path();
        auto remote = folder / "remote.json";
        std::ofstream(remote) << nlohmann::json{{"parameters", {{c.key, c.value}}}}.dump();
        // Headless frames are not paced: the first launch needs enough of them (a fraction of a
        // second) for the file fetch's thread to answer; without a remote config a few do.
#ifdef __SANITIZE_ADDRESS__
        const std::string waitForFetch = "--frames 20000";  // each frame some thirty times slower
#else
        const std::string waitForFetch = "--frames 200000";
#endif
        const std::string data = " --headless --data-dir " + (folder / "data").string();
        runs.push_back(std::async(std::launch::async, [waitForFetch, data, remote] {
            Launches launches;
            launches.first = OutputOf(waitForFetch + data + " --remote-config " + remote.string());
            launches.second = OutputOf("--frames 2000" + data);
            return launches;
        }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& c = cases[i];
        SCOPED_TRACE(c.what);
        auto [first, second] = runs[i].get();
        EXPECT_NE(first.find("Loading level 1 with id: tutorial_1, area: tutorial_red"), std::string::npos) << first;
        EXPECT_NE(first.find(c.reported), std::string::npos) << first;
        EXPECT_NE(second.find("Loading level 1 with id: tutorial_1, area: tutorial_red"), std::string::npos) << second;
        EXPECT_EQ(second.find("[error]"), std::string::npos) << second;  // nothing that failed was kept
    }
}

}  // namespace
