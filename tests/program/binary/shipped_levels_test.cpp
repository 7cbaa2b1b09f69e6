// The shipped level content through the program itself: level 1 is built at start-up from the
// built-in configs and the validator passes on what ships, whatever levels it holds; and the
// validator fails on a broken copy of the fixture levels.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "support/child_process.h"
#include "support/harness.h"
#include "support/level_fixture.h"

namespace {

using Run = Testing::ChildRun;

// `environment`: one "NAME=value" entry, or none.
Run RunSplotter(const std::string& arguments, const std::string& environment = "") {
    std::vector<std::string> entries;
    if (!environment.empty()) entries.push_back(environment);
    return Testing::RunSplotter(Testing::Words(arguments), {.environment = entries});
}

bool Has(const Run& run, const std::string& text) { return run.Says(text); }

TEST(ShippedLevels, HeadlessStartUpBuildsLevelOneAndPutsItsAreaInPlace) {
    Testing::TempDir data;
    auto run = RunSplotter("--headless --frames 120 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "LevelSave save are successfully registed")) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(Loading level 1 with id: \S+, area: \S+)"))) << run.output;
    EXPECT_FALSE(Has(run, "[error]")) << run.output;  // a missing level parent or area would log one
}

TEST(ShippedLevels, ValidatorPassesOnTheShippedContentAndFailsOnABrokenCopy) {
    auto shipped = RunSplotter("--validate-levels");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    EXPECT_TRUE(std::regex_search(shipped.output, std::regex("Amount of levels loaded: [1-9][0-9]*"))) << shipped.output;
    EXPECT_FALSE(Has(shipped, " Error ")) << shipped.output;

    Testing::TempDir copy;
    std::filesystem::copy(Testing::LevelFixture::Shared(), copy.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.Path() / "Areas" / "dunes_mix.json");
    std::ofstream(copy.Path() / "Configs" / "level_extra.json") << R"([{"LevelId": "sneaky", "AreaId": "../Scenes/Game"}])";
    auto broken = RunSplotter("--validate-levels", "SPLOTTER_RESOURCES=" + copy.Path().string());
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_TRUE(Has(broken, "Level config with id: level_4 hasn't matching areas prefab with id dunes_mix!")) << broken.output;
    EXPECT_TRUE(Has(broken, "Level config sneaky names the area \"../Scenes/Game\", which is not a plain area id"))
        << broken.output;

    // A green a deuteranope cannot tell from red, and a sky the blue sectors vanish into.
    Testing::TempDir colours;
    std::filesystem::copy(Platform::Resources::DefaultRoot(), colours.Path(), std::filesystem::copy_options::recursive);
    auto rewrite = [&](const char* file, const std::string& from, const std::string& to) {
        auto path = colours.Path() / "Settings" / file;
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        auto content = text.str();
        ASSERT_NE(content.find(from), std::string::npos) << from;
        std::ofstream(path) << content.replace(content.find(from), from.size(), to);
    };
    rewrite("PaletteSettings.json", "\"color\": \"#6BD99A\"", "\"color\": \"#4CB86B\"");
    rewrite("PaletteSettings.json", "\"color\": \"#CF4470\"", "\"color\": \"#E84A5F\"");
    rewrite("LevelsEnvironmentSettings.json", "\"_SkyTop\": \"#6F8FA6\"", "\"_SkyTop\": \"#2A64E0\"");
    auto unreadable = RunSplotter("--validate-levels", "SPLOTTER_RESOURCES=" + colours.Path().string());
    EXPECT_EQ(unreadable.exitCode, 1) << unreadable.output;
    EXPECT_TRUE(std::regex_search(unreadable.output, std::regex("Level [a-z_0-9]+: (red and green|green and red) are ΔE 6\\.9 apart in deuteranopia")))
        << unreadable.output;
    EXPECT_TRUE(Has(unreadable, "the sky's top is ΔE 0.0 from the sector colour blue")) << unreadable.output;
}

}  // namespace
