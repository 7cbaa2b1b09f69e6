// The dead-end judge over the shipped palette and mixes: small situations, dead or not. It may miss
// a dead end but must never call a winnable level dead.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/completion/dead_end.h"
#include "platform/engine.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;
using Mode = Orvane::Levels::LevelCompletionMode;

struct JudgeCase {
    const char* name;
    std::vector<PlayState::Sector> sectors;
    std::vector<std::string> balls;
    Mode mode;
    bool mixes;
    bool generated;
    std::optional<std::string> dead;  // the colour named; none: not dead
};

void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class DeadEnds : public ::testing::TestWithParam<JudgeCase> {
protected:
    static void SetUpTestSuite() {
        Testing::TestEngine test;
        auto& resources = test.Engine().GetResources();
        palette = Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings");
        mixing = Platform::LoadSettingsAsset<MixingSettings>(resources, "Settings/MixingSettings");
    }
    static inline std::shared_ptr<PaletteSettings> palette;
    static inline std::shared_ptr<MixingSettings> mixing;
};

TEST_P(DeadEnds, DeadOnlyWhenNoOrderOfTheBallsCanWin) {
    const auto& c = GetParam();
    DeadEndJudge judge(*palette, *mixing);
    auto verdict = judge.Judge({c.sectors, c.balls, c.mode, c.mixes, c.generated});
    ASSERT_EQ(verdict.has_value(), c.dead.has_value());
    if (verdict) {
        EXPECT_EQ(verdict->SectorColor, *c.dead);
    }
}

using S = PlayState::Sector;
const S Raised{"red", true};

INSTANTIATE_TEST_SUITE_P(
    Table, DeadEnds,
    ::testing::Values(
        JudgeCase{"MatchingBallsWin", {{"red"}, {"blue"}}, {"blue", "red"}, Mode::DestroyAllSectors, false, false, std::nullopt},
        JudgeCase{"AColourNoBallHas", {{"red"}, {"green"}}, {"red", "blue"}, Mode::DestroyAllSectors, false, false, "green"},
        JudgeCase{"TheWildBallClearsAnything", {{"red"}, {"green"}}, {"red", "any"}, Mode::DestroyAllSectors, false, false, std::nullopt},
        JudgeCase{"OneWildBallForTwoLoneColours", {{"green"}, {"purple"}}, {"any", "red"}, Mode::DestroyAllSectors, false, false, "green"},
        JudgeCase{"TooFewBalls", {{"red"}, {"red"}, {"red"}}, {"red", "red"}, Mode::EraseAllSectors, false, false, "red"},
        JudgeCase{"ARaisedSectorTakesTwo", {Raised, {"blue"}}, {"blue", "red"}, Mode::DestroyAllSectors, false, false, ""},
        JudgeCase{"ARaisedSectorWithEnoughBalls", {Raised, {"blue"}}, {"blue", "red", "green"}, Mode::DestroyAllSectors, false, false,
                  std::nullopt},
        // Mixing into a colour that a ball then clears: red on blue is purple, which nothing here clears...
        JudgeCase{"AMixIntoNothingClearable", {{"blue"}}, {"red", "yellow"}, Mode::DestroyAllSectors, true, false, "blue"},
        // ...but in discolour mode a colour mixed twice is still not white, and an overlapping ball is.
        JudgeCase{"DiscolourByTheOverlappingBall", {{"blue"}, {"white"}}, {"black"}, Mode::DiscolorAllSectors, false, false,
                  std::nullopt},
        JudgeCase{"DiscolouredSectorsNeedNothing", {{"white"}, {"red"}}, {"red"}, Mode::DiscolorAllSectors, false, false, std::nullopt},
        JudgeCase{"AnEmptySectorIsPaintedOver", {{"white"}}, {"red", "red"}, Mode::DestroyAllSectors, false, false, std::nullopt},
        JudgeCase{"AWildBallOnAnEmptySectorIsUnsure", {{"white"}}, {"any"}, Mode::DestroyAllSectors, false, false, std::nullopt},
        JudgeCase{"MixesLockedLeaveAColour", {{"green"}}, {"blue"}, Mode::DestroyAllSectors, false, false, "green"},
        JudgeCase{"GeneratedBallsNeverRunDry", {{"green"}}, {"blue"}, Mode::DestroyAllSectors, false, true, std::nullopt},
        JudgeCase{"UsingEveryBallIsNeverDead", {{"green"}}, {}, Mode::UseAllBullets, false, false, std::nullopt},
        // Level 6 of the shipped order ("Mix colours!"): the first ball, yellow, mixed a blue sector
        // green; only the one wild ball clears green, so one of the yellow sectors is left with none.
        JudgeCase{"ShippedMixLevelAfterYellowOnBlue", {{"green"}, {"yellow"}, {"blue"}, {"red"}, {"yellow"}},
                  {"blue", "red", "yellow", "blue", "any"}, Mode::DiscolorAllSectors, true, false, "green"},
        JudgeCase{"ShippedMixLevelAtTheStart", {{"blue"}, {"yellow"}, {"blue"}, {"red"}, {"yellow"}},
                  {"yellow", "blue", "red", "yellow", "blue", "any"}, Mode::DiscolorAllSectors, true, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
