// Runs that are repeated or searched, through the built program: the same seed and taps give the
// same run; a recorded run replays to the same levels and save; a bad record file is refused; the
// level solver proves a shipped level winnable, finds the wall in a level with too few balls, and
// solves a division level that leaves no ball to spare.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "platform/engine.h"
#include "saves/save_packer.h"
#include "splotter_run.h"
#include "support/harness.h"
#include "support/level_fixture.h"

namespace LabRunTests {

namespace fs = std::filesystem;

E2e::Run Bounded(const std::string& arguments) { return E2e::Splotter(arguments, 300); }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The lines that say what was played: each level's result and the totals with the saved level.
std::vector<std::string> PlayedLines(const std::string& output) {
    static const std::regex played(R"(^(Level \d+: (won|lost), .*|Levels ended: .*)$)");
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, played)) lines.push_back(line);
    return lines;
}

// "save.dat" decoded to its JSON, without the moments it was written (the wall clock's, by design).
nlohmann::ordered_json DecodedSave(const fs::path& folder) {
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    using namespace Corvid::Saves;
    SavePacker packer(SaveKeyMaterial::Resolve(Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption").get()));
    const std::string bytes = Read(folder / "save.dat");
    auto json = packer.Unpack(SaveBytes(bytes.begin(), bytes.end()));
    if (!json) return nullptr;
    std::function<void(nlohmann::ordered_json&)> strip = [&strip](nlohmann::ordered_json& node) {
        if (node.is_object()) node.erase("saveDate");
        if (node.is_structured())
            for (auto& child : node) strip(child);
    };
    strip(*json);
    return *json;
}

TEST(LabRun, TheSameSeedGivesTheSameTapsHitsScoresAndSave) {
    Testing::TempDir first, second;
    auto a = Bounded("--headless --autoplay --levels 4 --seed 11 --data-dir " + first.Path().string() + " --record " +
                     (first.Path() / "run.json").string());
    auto b = Bounded("--headless --autoplay --levels 4 --seed 11 --data-dir " + second.Path().string() + " --record " +
                     (second.Path() / "run.json").string());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    // The taps at their frames, and what they did: each level's result and points, the totals.
    EXPECT_EQ(Read(first.Path() / "run.json"), Read(second.Path() / "run.json"));
    ASSERT_EQ(PlayedLines(a.output).size(), 5u) << a.output;
    EXPECT_EQ(PlayedLines(a.output), PlayedLines(b.output));
    const auto save = DecodedSave(first.Path());
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save, DecodedSave(second.Path()));
}

TEST(LabRun, TheSeedDecidesTheGamesRandomDraws) {
    // Past the authored levels this order picks a level at random: the seed must decide which. The
    // order names the fixture's levels, so the run reads the fixture's resources.
    setenv("SPLOTTER_RESOURCES", Testing::LevelFixture::Shared().c_str(), 1);
    Testing::TempDir data;
    const auto config = data.Path() / "random_order.json";
    Write(config, R"({"parameters": {"levels_order": "{\"CyclingEnabled\": true, \"RandomEnabled\": true, \"RandomStartNumber\": 1, \"TutorialLevelsOrder\": [\"tutorial_1\"], \"MainLevelsOrder\": [\"level_1\", \"level_2\", \"level_3\", \"level_4\", \"level_5\", \"level_6\", \"level_7\", \"level_8\"]}"}})");
    int runs = 0;
    auto pickedWith = [&](unsigned seed) {
        const auto folder = data.Path() / ("run" + std::to_string(++runs));  // a fresh player each time
        auto run = Bounded("--headless --frames 300 --level 40 --seed " + std::to_string(seed) + " --remote-config " + config.string() +
                           " --data-dir " + folder.string());
        std::smatch m;
        static const std::regex loading(R"(Loading level 40 with id: (\w+))");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return std::regex_search(run.output, m, loading) ? m[1].str() : std::string("(none) ") + run.output;
    };
    std::set<std::string> picks;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) picks.insert(pickedWith(seed));
    EXPECT_GT(picks.size(), 1u) << "every seed picked " << *picks.begin();
    EXPECT_EQ(pickedWith(3), pickedWith(3));
    unsetenv("SPLOTTER_RESOURCES");
}

TEST(LabRun, AReplayOfARecordedBotRunPlaysTheSameLevelsToTheSameSave) {
    Testing::TempDir recorded, replayed;
    const auto file = recorded.Path() / "run.json";
    auto bot = Bounded("--headless --autoplay --levels 4 --data-dir " + recorded.Path().string() + " --record " + file.string());
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    const auto record = nlohmann::json::parse(Read(file));
    EXPECT_GT(record.at("events").size(), 8u) << "the bot's taps, the window buttons' included";

    auto replay = Bounded("--headless --replay " + file.string() + " --data-dir " + replayed.Path().string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ASSERT_EQ(PlayedLines(bot.output).size(), 5u) << bot.output;
    EXPECT_EQ(PlayedLines(replay.output), PlayedLines(bot.output));
    EXPECT_EQ(DecodedSave(replayed.Path()), DecodedSave(recorded.Path()));
}

TEST(LabRun, ABadRecordFileIsRefusedWithOneLineAndExitCode2) {
    Testing::TempDir data;
    const std::string good = R"("build": "release", "platform": "android", "level": null, "frames": 100)";
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"seed\": 1,", "not JSON"},
        {"no seed", "{" + good + ", \"events\": []}", "no \"seed\""},
        {"a negative seed", "{\"seed\": -1, " + good + ", \"events\": []}", "seed is outside"},
        {"an unknown build", R"({"seed": 1, "build": "beta", "platform": "android", "level": null, "frames": 9, "events": []})", "build is not one of"},
        {"a level of 0", R"({"seed": 1, "build": "release", "platform": "ios", "level": 0, "frames": 9, "events": []})", "level is outside"},
        {"an unknown phase", "{\"seed\": 1, " + good + R"(, "events": [{"frame": 1, "phase": "left", "x": 1, "y": 1}]})", "phase is not one of"},
        {"a frame that goes back", "{\"seed\": 1, " + good + R"(, "events": [{"frame": 5, "phase": "down", "x": 1, "y": 1}, {"frame": 4, "phase": "up", "x": 1, "y": 1}]})", "goes back"},
        {"a frame past the run", "{\"seed\": 1, " + good + R"(, "events": [{"frame": 101, "phase": "down", "x": 1, "y": 1}]})", "frame is outside"},
        {"a point far off any screen", "{\"seed\": 1, " + good + R"(, "events": [{"frame": 1, "phase": "down", "x": 1e30, "y": 1}]})", "x is outside"},
        {"deep nesting", "{\"seed\": 1, " + good + ", \"events\": [[[[[[1]]]]]]}", "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = data.Path() / "bad.json";
        Write(file, c.text);
        auto run = Bounded("--headless --replay " + file.string() + " --data-dir " + (data.Path() / "d").string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    auto missing = Bounded("--headless --replay " + (data.Path() / "none.json").string());
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    auto folder = Bounded("--headless --replay " + data.Path().string());
    EXPECT_EQ(folder.exitCode, 2) << folder.output;
}

TEST(LevelSolver, ProvesAShippedEasyLevelWinnable) {
    auto run = Bounded("--solve-levels 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(^Level 1: winnable in \d+ taps \(frames \d+(, \d+)*\); \d+ of \d+ first-tap frames win$)",
                                                         std::regex::multiline)))
        << run.output;
}

// The shipped resources with one more area, and a remote level order of one level in it.
class OneAreaLevel : public ::testing::Test {
protected:
    // `level` is the level config's members after its id and area.
    void Install(const std::string& area, const std::string& level) {
        root = data.Path() / "resources";
        fs::create_directories(root / "Areas");
        for (auto& entry : fs::directory_iterator(SPLOTTER_RESOURCES_DIR))
            if (entry.path().filename() != "Areas") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (auto& entry : fs::directory_iterator(fs::path(SPLOTTER_RESOURCES_DIR) / "Areas"))
            fs::create_symlink(entry.path(), root / "Areas" / entry.path().filename());
        fs::copy_file(fs::path(SPLOTTER_TEST_DATA_DIR) / "lab" / (area + ".json"), root / "Areas" / (area + ".json"));
        config = data.Path() / "level.json";
        Write(config, R"({"parameters": {"levels_order": "{\"TutorialLevelsOrder\": [], \"MainLevelsOrder\": [\"only\"]}", "level_only": "[{\"LevelId\": \"only\", \"AreaId\": \")" +
                          area + R"(\", )" + level + R"(}]"}})");
    }
    // The program reads its resources from SPLOTTER_RESOURCES; the run inherits it from this process.
    E2e::Run Solve() {
        setenv("SPLOTTER_RESOURCES", root.c_str(), 1);
        auto run = Bounded("--solve-levels --remote-config " + config.string());
        unsetenv("SPLOTTER_RESOURCES");
        return run;
    }

    Testing::TempDir data;
    fs::path root, config;
};

class WallLevel : public OneAreaLevel {
protected:
    void SetUp() override {
        Install("wall_one_ball", R"(\"MovementPattern\": \"slow_clockwise\", \"LevelCompletionMode\": \"DestroyAllSectors\")");
    }
};

TEST_F(WallLevel, TwoSectorsAndOneBallAreNotWinnable) {
    auto run = Solve();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Level 1: not winnable\n"), std::string::npos) << run.output;
}

TEST_F(WallLevel, TwoSectorsAndTwoBallsAreWinnable) {
    // The same level with the ball it lacked: the wall was the balls, not the fixture.
    auto text = Read(root / "Areas" / "wall_one_ball.json");
    text.replace(text.find(R"("BallColors": ["red"])"), 21, R"("BallColors": ["red", "red"])");
    Write(root / "Areas" / "wall_one_ball.json", text);
    auto run = Solve();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Level 1: winnable in 2 taps"), std::string::npos) << run.output;
}

// Each ball counts: a yellow divides the yellow sector in two, two more clear the pieces, and the
// black discolours the red. With the black left, an aim at the gap between the two white pieces
// reads as the first sector in play, the red, for a frame or two; the red must be taken where it
// really passes, not at that first glimpse, which strikes a white piece and loses.
TEST_F(OneAreaLevel, ADivisionLevelWithNoBallToSpareIsWinnable) {
    Install("split_then_blacken", R"(\"MovementPattern\": \"slow_clockwise\", \"LevelCompletionMode\": \"DiscolorAllSectors\", \"BallDamage\": 0.5)");
    auto run = Solve();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Level 1: winnable in 4 taps"), std::string::npos) << run.output;
}

}  // namespace LabRunTests
