// The bot through the built program: levels played headless from a fresh data folder, the summary
// it prints, and a second run over the same folder that goes on from the level the first one saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "splotter_run.h"
#include "support/harness.h"

namespace {

// No run may hang the suite: the bot gives up waiting for a good shot, and this gives up on the bot.
E2e::Run Bounded(const std::string& arguments) { return E2e::Splotter(arguments, 300); }

struct PlayedLevel {
    int number;
    bool won;
};

struct Summary {
    std::vector<PlayedLevel> levels;
    int ended = -1, won = -1, lost = -1, saved = -1;
    bool frameTimes = false;
};

Summary ReadSummary(const std::string& output) {
    Summary summary;
    static const std::regex level(R"(^Level (\d+): (won|lost), score \d+ \(run \d+\)$)");
    static const std::regex totals(R"(^Levels ended: (\d+) \(won (\d+), lost (\d+)\); saved level (\d+), run score \d+, best score \d+$)");
    static const std::regex frames(R"(^Frame times \(CPU time of each step\): median [0-9.]+ ms, 99th percentile [0-9.]+ ms, worst [0-9.]+ ms over \d+ frames$)");
    std::istringstream lines(output);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, level)) summary.levels.push_back({std::stoi(m[1]), m[2] == "won"});
        if (std::regex_match(line, m, totals))
            summary.ended = std::stoi(m[1]), summary.won = std::stoi(m[2]), summary.lost = std::stoi(m[3]), summary.saved = std::stoi(m[4]);
        if (std::regex_match(line, frames)) summary.frameTimes = true;
    }
    return summary;
}

// The level a player is on after `levels`: the next after a win, the same after a loss.
int After(const std::vector<PlayedLevel>& levels) { return levels.back().number + (levels.back().won ? 1 : 0); }

// Every level follows from the one before it as the loop moves on: a win advances, a loss replays.
void ExpectOneStoryFrom(int first, const Summary& summary) {
    ASSERT_FALSE(summary.levels.empty());
    EXPECT_EQ(summary.levels.front().number, first);
    for (size_t i = 1; i < summary.levels.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(summary.levels[i].number, After({summary.levels.begin(), summary.levels.begin() + long(i)}));
    }
    int won = int(std::count_if(summary.levels.begin(), summary.levels.end(), [](auto& l) { return l.won; }));
    EXPECT_EQ(summary.ended, int(summary.levels.size()));
    EXPECT_EQ(summary.won, won);
    EXPECT_EQ(summary.lost, summary.ended - won);
    EXPECT_EQ(summary.saved, After(summary.levels)) << "the saved level is where the levels played lead";
    EXPECT_TRUE(summary.frameTimes);
}

TEST(AutoplayRun, PlaysTheLevelsItWasAskedForAndTheNextRunGoesOnFromTheSavedLevel) {
    Testing::TempDir data;
    const std::string folder = " --data-dir " + data.Path().string();

    auto first = Bounded("--headless --autoplay --levels 4" + folder);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto played = ReadSummary(first.output);
    ASSERT_EQ(played.levels.size(), 4u) << first.output;
    ExpectOneStoryFrom(1, played);
    EXPECT_TRUE(std::filesystem::is_regular_file(data.Path() / "save.dat"));
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;

    // Only what "save.dat" holds connects the two runs.
    auto second = Bounded("--headless --autoplay --levels 2" + folder);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto continued = ReadSummary(second.output);
    ASSERT_EQ(continued.levels.size(), 2u) << second.output;
    ExpectOneStoryFrom(played.saved, continued);
}

TEST(AutoplayRun, WithoutTheBotNoLevelIsReported) {
    Testing::TempDir data;
    auto run = Bounded("--headless --frames 120 --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto summary = ReadSummary(run.output);
    EXPECT_TRUE(summary.levels.empty());
    EXPECT_EQ(summary.ended, -1) << run.output;
    EXPECT_TRUE(summary.frameTimes) << run.output;
}

}  // namespace
