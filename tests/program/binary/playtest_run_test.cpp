// `--playtest` run as a program: one line per level in its fixed shape, a total, the same table for
// the same command, and exit code 1 when a level falls under its bound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "splotter_run.h"

namespace {

namespace fs = std::filesystem;

// A remote config whose order holds an easy level and then one the model never wins (a discolour
// level over the ring at the zigzag pattern, mixes locked).
fs::path WallFixture() {
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's fixture.
    const auto file = fs::temp_directory_path() / ("splotter-playtest-wall-" + std::to_string(::getpid()) + ".json");
    nlohmann::json levels = nlohmann::json::array({
        {{"LevelId", "easy"}, {"AreaId", "tutorial_pair"}, {"MovementPattern", "slow_clockwise"}, {"LevelCompletionMode", "DestroyAllSectors"}},
        {{"LevelId", "wall"}, {"AreaId", "meadow_ring"}, {"MovementPattern", "zigzag"}, {"LevelCompletionMode", "DiscolorAllSectors"},
         {"LockAllMixesExceptEmpty", true}},
    });
    // With no tutorial levels, the main order alone sets the numbers: "easy" is level 1 and "wall"
    // is level 2.
    nlohmann::json order = {{"TutorialLevelsOrder", nlohmann::json::array()}, {"MainLevelsOrder", {"easy", "wall"}}};
    // Both values go in through dump(), so each parameter is a string holding JSON text, not a
    // nested object.
    std::ofstream(file) << nlohmann::json{{"parameters", {{"level_x", levels.dump()}, {"levels_order", order.dump()}}}}.dump();
    return file;
}

// Drops each "Playtest: " text up to and including its line end, so that two runs can be compared
// by the rest. The line end is optional in the pattern, so a last line without one goes too.
std::string WithoutTiming(const std::string& output) {
    return std::regex_replace(output, std::regex("Playtest: [^\n]*\n?"), "");
}

TEST(PlaytestRun, PrintsALinePerLevelAndFailsOnALevelUnderItsBound) {
    const auto fixture = WallFixture();
    const std::string command = "--playtest --runs 12 --remote-config " + fixture.string();
    auto run = E2e::Splotter(command, 120);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Groups read below: 1 level number, 2 id, 3 completion mode, 4 movement pattern, 5 per cent
    // won, 7 to 9 the loss causes, 11 the whole bound note, 12 its number. Group 11 is unmatched
    // when the level meets its bound.
    const std::regex line(
        R"(Level (\d+) \((\w+): (\w+), (\w+)\): (\d+) % won, (median \d+ taps, \d+ s of the won runs|no won run to take a median of); )"
        R"(losses: (\d+) % wrong colour, (\d+) % dead end, (\d+) % out of balls(; \d+ % unfinished after \d+ s)?(  \[under its bound of (\d+) %\])?)");
    std::smatch m;
    // The matches keep iterators into this string, so it must outlive them and stay unchanged.
    auto text = run.output;
    std::vector<std::smatch> lines;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) lines.push_back(*it);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0][1], "1");
    EXPECT_EQ(lines[0][2], "easy");
    EXPECT_EQ(lines[0][5], "100") << "the easy level is won every time";
    EXPECT_FALSE(lines[0][11].matched);
    EXPECT_EQ(lines[1][1], "2");
    EXPECT_EQ(lines[1][3], "DiscolorAllSectors");
    EXPECT_EQ(lines[1][4], "zigzag");
    EXPECT_EQ(lines[1][5], "0");
    EXPECT_EQ(lines[1][12], "90") << "levels 1 to 5 must win 90 %";
    const int losses = std::stoi(lines[1][7]) + std::stoi(lines[1][8]) + std::stoi(lines[1][9]);
    // Whole per cents may not add up to 100: three causes with 4 of 12 runs each give 33 + 33 + 33
    // = 99. One unfinished run, about 8 %, is not in the sum and would fail this.
    EXPECT_NEAR(losses, 100, 2) << "every run of the wall is lost, for some cause";
    EXPECT_NE(run.output.find("Total: 2 levels, 24 runs, 50 % won; under the bound: level 2 (0 % < 90 %)"), std::string::npos) << run.output;

    auto again = E2e::Splotter(command, 120);
    EXPECT_EQ(WithoutTiming(again.output), WithoutTiming(run.output)) << "the same command prints the same table";

    // The same fixture without the wall exits with 0, so the 1 above came from level 2.
    auto easyOnly = E2e::Splotter("--playtest 1 --runs 12 --remote-config " + fixture.string(), 120);
    EXPECT_EQ(easyOnly.exitCode, 0) << easyOnly.output;
    EXPECT_NE(easyOnly.output.find("Total: 1 levels, 12 runs, 100 % won; every level at or above its bound"), std::string::npos)
        << easyOnly.output;
    fs::remove(fixture);
}

TEST(PlaytestRun, RefusesALevelThatIsNotShippedAndRunsWithoutPlaytest) {
    EXPECT_EQ(E2e::Splotter("--playtest 99 --runs 1", 60).exitCode, 2);
    EXPECT_EQ(E2e::Splotter("--runs 3", 60).exitCode, 2);
    EXPECT_EQ(E2e::Splotter("--playtest 0", 60).exitCode, 2);
}

}  // namespace
