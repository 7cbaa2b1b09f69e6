// The splotter binary itself, headless: boot, frames, exit codes and what it prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "splotter_run.h"
#include "support/harness.h"

namespace {

using E2e::Splotter;

TEST(HeadlessRun, BootsStepsTheFramesAndExitsCleanly) {
    Testing::TempDir data;
    auto run = Splotter("--headless --frames 60 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Active modules ordered by priority: Corvid.Core"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Run over: 60 frames"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\x1b["), std::string::npos) << "colour tags are stripped when not on a terminal";
}

TEST(HeadlessRun, BootsInEveryBuildAndPlatform) {
    // The folder is shared by all six runs, so from the second on each one boots over what a
    // different build or platform left there.
    Testing::TempDir data;
    for (auto* build : {"debug", "release"}) {
        for (auto* platform : {"editor", "android", "ios"}) {
            SCOPED_TRACE(std::string(build) + "/" + platform);
            auto run = Splotter(std::string("--headless --frames 2 --build ") + build + " --platform " + platform +
                                " --data-dir " + data.Path().string());
            EXPECT_EQ(run.exitCode, 0) << run.output;
            // A run can log an error and still exit 0, so the output is searched as well.
            EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        }
    }
}

TEST(HeadlessRun, TheSoundSwitchesAreStoredAndThePlayersChoiceOutlivesTheNextRun) {
    Testing::TempDir data;
    auto prefs = data.Path() / "prefs.json";
    // Parses the file afresh on each call, so it must follow a finished run; a missing or
    // malformed file throws and fails the test.
    auto read = [&] { return nlohmann::json::parse(std::ifstream(prefs)); };
    auto first = Splotter("--headless --frames 5 --data-dir " + data.Path().string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto stored = read();
    // The switches are stored as the strings "True" and "False", not as JSON booleans. An absent
    // key reads as "" and fails the comparison.
    for (auto* key : {"local:music", "local:sound", "local:vibrations"}) EXPECT_EQ(stored.value(key, ""), "True") << key;

    stored["local:music"] = "False";  // as the music toggle leaves it
    stored["local:vibrations"] = "False";
    // Writes back the whole document, so the other stored keys survive. The temporary stream
    // closes at the end of the statement, which puts the text in the file before the second run
    // starts.
    std::ofstream(prefs) << stored.dump();
    auto second = Splotter("--headless --frames 5 --data-dir " + data.Path().string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    stored = read();
    EXPECT_EQ(stored.value("local:music", ""), "False");
    EXPECT_EQ(stored.value("local:sound", ""), "True");
    EXPECT_EQ(stored.value("local:vibrations", ""), "False");
}

TEST(HeadlessRun, BadCommandLinesGetOneLineAndExitCodeTwo) {
    // "--frames" comes last on its command line and so has no value. "--levels 3" is refused for
    // want of --autoplay, "--autoplay --levels 0" for the zero.
    const char* cases[] = {"--bogus", "--frames", "--frames 0", "--frames abc", "--level 0", "--level -3", "--level two",
                           "--build nightly", "--platform windows", "--levels 3", "--autoplay --levels 0"};
    for (auto* arguments : cases) {
        SCOPED_TRACE(arguments);
        auto run = Splotter(std::string("--headless ") + arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    auto help = Splotter("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

// The names of the events a service's journal holds, in order; every line must be a JSON object.
std::vector<std::string> Recorded(const std::filesystem::path& journal) {
    // A journal that does not exist gives an empty list, while a line that is not JSON or has no
    // "name" throws.
    std::vector<std::string> names;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    return names;
}

TEST(HeadlessRun, RecordsWhatTheAnalyticsServicesWereSentInTheDataFolder) {
    Testing::TempDir data;
    const auto firebase = data.Path() / "analytics_firebase.jsonl";
    ASSERT_EQ(Splotter("--headless --frames 30 --data-dir " + data.Path().string()).exitCode, 0);
    auto first = Recorded(firebase);
    // Must stop the test here: front() and back() on an empty vector are undefined.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "af_first_open");  // the install's attribution on the first launch
    EXPECT_EQ(first.back(), "app_open");
    // Comparing the whole list also rules out a second or repeated event.
    EXPECT_EQ(Recorded(data.Path() / "analytics_facebook.jsonl"), std::vector<std::string>{"fb_mobile_activate_app"});

    // The same folder makes this the second launch of one install.
    ASSERT_EQ(Splotter("--headless --frames 30 --data-dir " + data.Path().string()).exitCode, 0);
    auto both = Recorded(firebase);
    // The journal has to grow across launches: were it started anew, the single af_first_open and
    // the two app_open counted below could not both hold.
    ASSERT_GT(both.size(), first.size());
    EXPECT_EQ(std::count(both.begin(), both.end(), "af_first_open"), 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), "app_open"), 2);

    // The editor has no analytics services at all.
    Testing::TempDir editor;
    // A fresh folder is needed, since the one above already holds the journal whose absence is
    // checked.
    ASSERT_EQ(Splotter("--headless --frames 30 --platform editor --data-dir " + editor.Path().string()).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(editor.Path() / "analytics_firebase.jsonl"));
}

}  // namespace
