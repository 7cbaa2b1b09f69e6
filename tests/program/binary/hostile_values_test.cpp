// The splotter binary against config values that parse and are still hostile: a delay of 1e30 s, a
// score of 2^31-1, a map without its required entry. Every key is tried; each bad value is refused
// before it applies or is cached, the built-in value plays, and the bot wins its levels in this launch
// and in the next, offline one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "splotter_run.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

struct HostileValue {
    const char* key;
    std::string value;  // the config text, "_meta" block first where the case needs one
    const char* field;  // named in the first launch's log
    const char* refused = "Config value out of bounds";  // how the first launch says it refused the value
};

// "forever": the kind of meta that keeps a value in cache.dat for every later launch.
const std::string Forever = R"(_meta:{"type": "forever", "priority": 100})";

const HostileValue Cases[] = {
    {"features", Forever + R"({"LevelStartFeature": {}})", "FeatureConfig.LevelStartFeature.Mix is missing"},
    {"features", R"({"LevelStartFeature": {"Mix": -5}})", "FeatureConfig.LevelStartFeature.Mix -5"},
    {"levels_settings", Forever + R"({"LevelEndDelay": 0.5, "LevelFailDelay": 1, "LevelCompleteDelay": 1e30})",
     "LevelSettings.LevelCompleteDelay"},
    {"levels_settings", R"({"LevelEndDelay": 0.5, "LevelFailDelay": 3.4e38, "LevelCompleteDelay": 1})",
     "LevelSettings.LevelFailDelay"},
    {"levels_settings", R"({"LevelEndDelay": -1, "LevelFailDelay": 1, "LevelCompleteDelay": 1})", "LevelSettings.LevelEndDelay"},
    {"score", R"({"ScorePerHit": {"Destroy": 2147483647, "Divide": 2147483647, "Push": 2147483647}})",
     "ScoreConfig.ScorePerHit.Destroy"},
    {"score", R"({"ScorePerHit": {"Destroy": -2147483647}})", "ScoreConfig.ScorePerHit.Destroy"},
    {"tutorial", R"({"ShowTime": 1e30, "HideTime": 0.4, "TimeOnScreen": 2.5})", "TutorialConfig.ShowTime"},
    {"tutorials_levels", R"({"Tutorials": [{"LevelNumber": 2, "TipKey": ""}], "MixTutorials": []})",
     "LevelTutorials.Tutorials[0].TipKey is empty"},
    {"tutorials_levels", R"({"Tutorials": [], "MixTutorials": [{"LevelNumber": -1, "MainColor": "blue"}]})",
     "LevelTutorials.MixTutorials[0].LevelNumber"},
    {"revive_config", R"({"Duration": 1e30, "RevivesPerAttempt": 1, "LevelsBetweenProposals": 2})", "ReviveConfig.Duration"},
    {"revive_config", R"({"Duration": 5, "RevivesPerAttempt": 2147483647, "LevelsBetweenProposals": -2})",
     "ReviveConfig.RevivesPerAttempt"},
    {"levels_order", R"({"CyclingStartNumber": 2147483647, "TutorialLevelsOrder": ["tutorial_1"], "MainLevelsOrder": ["level_1"]})",
     "LevelsOrder.CyclingStartNumber"},
    {"level_main", R"([{"LevelId": "", "AreaId": "tutorial_red"}])", "has an empty LevelId"},
    {"level_tutorial", R"([{"LevelId": "", "AreaId": "tutorial_red"}])", "has an empty LevelId"},
    {"level_late", R"([{"LevelId": "late_split", "AreaId": "canyon_split", "MovementPattern": "slow_clockwise", "BallDamage": 1e30}])",
     "BallDamage"},
    {"wallet_defaults", R"({"SaveBehaviour": "AlwaysSave", "currencies": {"Soft": -2147483647}})", "Defaults.Currencies.Soft"},
    {"interstitial", R"({"InterstitialsEnabled": true, "LevelToShowAd": -2147483647, "GlobalTimeCapping": 1e30})",
     "General.LevelToShowAd"},
    {"retention_notifications_default",
     R"([{"TitleKey": "t", "TextKey": "x", "TimeInterval": "-1.00:00:00"}])", "retention_notifications",
     "TimeInterval must be positive"},  // its reader already holds the interval to its bounds
};

int LevelsEnded(const std::string& output) {
    auto at = output.find("Levels ended: ");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 14));
}

// Every shipped config key has a hostile case above: a new key without bounds shows up here.
TEST(HostileConfigValues, EveryShippedKeyIsTried) {
    std::set<std::string> tried;
    for (auto& c : Cases) tried.insert(c.key);
    for (auto& entry : fs::directory_iterator(fs::path(SPLOTTER_RESOURCES_DIR) / "Configs"))
        EXPECT_TRUE(tried.contains(entry.path().stem().string())) << entry.path().stem() << " has no hostile case";
}

TEST(HostileConfigValues, AValueOutOfBoundsIsRefusedNeverCachedAndTheBuiltInOnePlays) {
    struct Launches {
        E2e::Run first, second;
    };
    std::vector<std::unique_ptr<Testing::TempDir>> folders;
    std::vector<std::future<Launches>> runs;
    for (auto& c : Cases) {
        folders.push_back(std::make_unique<Testing::TempDir>());
        auto folder = folders.back()->Path();
        auto remote = folder / "remote.json";
        std::ofstream(remote) << nlohmann::json{{"parameters", {{c.key, c.value}}}}.dump();
        // A frame cap, so a stalled loop ends the run with fewer levels instead of hanging it.
        const std::string play = "--headless --autoplay --levels 3 --frames 60000 --data-dir " + (folder / "data").string();
        runs.push_back(std::async(std::launch::async, [play, remote] {
            Launches launches;
            launches.first = E2e::Splotter(play + " --remote-config " + remote.string(), 120);
            launches.second = E2e::Splotter(play, 120);  // offline: only what was cached could come back
            return launches;
        }));
    }
    for (size_t i = 0; i < std::size(Cases); ++i) {
        auto& c = Cases[i];
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 200));
        auto [first, second] = runs[i].get();
        for (auto* run : {&first, &second}) {
            SCOPED_TRACE(run == &first ? "with the remote value" : "the next launch, offline");
            EXPECT_EQ(run->exitCode, 0) << run->output;
            EXPECT_EQ(LevelsEnded(run->output), 3) << run->output;
        }
        EXPECT_NE(first.output.find(c.refused), std::string::npos) << first.output;
        EXPECT_NE(first.output.find(c.field), std::string::npos) << first.output;
        EXPECT_EQ(second.output.find(c.refused), std::string::npos) << "the refused value was cached\n" << second.output;
    }
}

}  // namespace
