// Turning level numbers into configs: the order rules, their guards against bad remote values, and
// the builder's shared config record.

#include <gtest/gtest.h>

#include <deque>

#include "level/configs/level_configs.h"

namespace Orvane::Levels {
// Checks the way from a level number to its config: the order provider picks an id and a type, the
// config provider finds the record with that id, and the builder joins the two. The order tests
// share one example, two tutorials and five main levels with cycling from position 3, and change
// one rule at a time. Later tests cover reading the configs from JSON and the bounds of the ball
// damage. This printer lets gtest show an order readably when a comparison fails; gtest finds it
// by argument-dependent lookup, so it has to stay in the namespace of LevelOrder.
void PrintTo(const LevelOrder& order, std::ostream* os) { *os << order.LevelId << "/" << static_cast<int>(order.Type); }
}  // namespace Orvane::Levels

namespace {

using namespace Orvane::Levels;

// Hands out scripted draws and remembers the ranges it was asked for.
class ScriptedRandom final : public Orvane::Levels::IRandom {
public:
    std::deque<int> draws;
    std::vector<std::pair<int, int>> ranges;
    // With no draws left it returns the lower bound, so an unplanned draw does not crash but still
    // shows up in ranges. Scripted values are returned as they are, without a check against the
    // range.
    int Range(int minInclusive, int maxExclusive) override {
        ranges.emplace_back(minInclusive, maxExclusive);
        int value = draws.empty() ? minInclusive : draws.front();
        if (!draws.empty()) draws.pop_front();
        return value;
    }
    // Draws of this kind are neither scripted nor recorded.
    float Range(float minInclusive, float) override { return minInclusive; }
};

// Numbers 1 and 2 are the tutorials, 3 to 7 are m1 to m5, and from 8 on the loop runs m3, m4, m5.
// Random picking keeps its default here, and the tests that need it switch it on.
LevelsOrder WorkedExample() {
    LevelsOrder order;
    order.TutorialLevelsOrder = {"t1", "t2"};
    order.MainLevelsOrder = {"m1", "m2", "m3", "m4", "m5"};
    order.CyclingEnabled = true;
    order.CyclingStartNumber = 3;
    return order;
}

struct OrderCase {
    const char* name;
    // A plain function pointer, so a row can pass just a function or a lambda that captures
    // nothing.
    void (*change)(LevelsOrder&);
    std::vector<int> draws;
    int levelNumber;
    LevelOrder expected;
};

// Gives the unchanged rows something to call, as the loop calls change without a null check.
void NoChange(LevelsOrder&) {}

// The cycling switch governs everything past the last main level. When it is off, the last main
// level repeats with type Main, even if random picking is on; when it is on, random picking takes
// the place of the loop.
TEST(LevelOrderProviderTest, FollowsTutorialThenMainThenTheCyclingRule) {
    using T = LevelOrderType;
    // With T = 2, M = 5 and start S = 3, a number n past 7 lands on index (S - 1) + (n - 8) mod (M
    // - S + 1). So 10 gives 2 + 2 mod 3 = 4, which is m5, and 11 gives 2 + 3 mod 3 = 2, which is
    // m3 again. For 3009 the remainder of 3001 by 3 is 1, hence m4.
    const OrderCase cases[] = {
        {"first tutorial", NoChange, {}, 1, {"t1", T::Tutorial}},
        {"last tutorial", NoChange, {}, 2, {"t2", T::Tutorial}},
        {"first main after T = 2", NoChange, {}, 3, {"m1", T::Main}},
        {"last main", NoChange, {}, 7, {"m5", T::Main}},
        {"loop restarts at position 3", NoChange, {}, 8, {"m3", T::Looped}},
        {"loop continues", NoChange, {}, 10, {"m5", T::Looped}},
        {"loop wraps again", NoChange, {}, 11, {"m3", T::Looped}},
        {"loop far out", NoChange, {}, 8 + 3 * 1000 + 1, {"m4", T::Looped}},
        {"loop over the whole list", [](LevelsOrder& o) { o.CyclingStartNumber = 1; }, {}, 13, {"m1", T::Looped}},
        {"loop on the last only", [](LevelsOrder& o) { o.CyclingStartNumber = 5; }, {}, 9, {"m5", T::Looped}},
        {"cycling off repeats the last", [](LevelsOrder& o) { o.CyclingEnabled = false; }, {}, 8, {"m5", T::Main}},
        {"cycling off, far out", [](LevelsOrder& o) { o.CyclingEnabled = false; }, {}, 500, {"m5", T::Main}},
        {"random off when cycling off", [](LevelsOrder& o) { o.CyclingEnabled = false, o.RandomEnabled = true; }, {}, 9,
         {"m5", T::Main}},
        {"random pick", [](LevelsOrder& o) { o.RandomEnabled = true, o.RandomStartNumber = 4; }, {4}, 8, {"m5", T::Randomized}},
        {"no tutorials", [](LevelsOrder& o) { o.TutorialLevelsOrder.clear(); }, {}, 1, {"m1", T::Main}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Configs, random source and provider are made anew for each row, since the row changes
        // the order and the provider remembers its random picks.
        LevelBasedConfigs configs;
        configs.LevelsOrder = WorkedExample();
        c.change(configs.LevelsOrder);
        ScriptedRandom random;
        random.draws.assign(c.draws.begin(), c.draws.end());
        LevelOrderProvider provider(configs, random);
        EXPECT_EQ(provider.GetLevelOrderByNumber(c.levelNumber), c.expected);
    }
}

TEST(LevelOrderProviderTest, RandomPicksDrawFromTheStartPositionOncePerNumber) {
    LevelBasedConfigs configs;
    configs.LevelsOrder = WorkedExample();
    configs.LevelsOrder.RandomEnabled = true;
    configs.LevelsOrder.RandomStartNumber = 4;
    ScriptedRandom random;
    // Draws are zero-based indices into the main list: 3 is m4 and 4 is m5. The last entry must
    // stay unused, which shows that asking again for a known number draws nothing.
    random.draws = {3, 4, 3};
    LevelOrderProvider provider(configs, random);

    EXPECT_EQ(provider.GetLevelOrderByNumber(8).LevelId, "m4");
    EXPECT_EQ(provider.GetLevelOrderByNumber(9).LevelId, "m5");
    EXPECT_EQ(provider.GetLevelOrderByNumber(8).LevelId, "m4");  // kept, not drawn again
    EXPECT_EQ(provider.GetLevelOrderByNumber(9).LevelId, "m5");
    // Positions 4..M are indices 3..4: the draw range is [3, 5).
    EXPECT_EQ(random.ranges, (std::vector<std::pair<int, int>>{{3, 5}, {3, 5}}));
    EXPECT_EQ(random.draws.size(), 1u);
}

// A start position must lie within 1 to M. With M = 5, a cycling start of 6 would make the loop
// length 5 - 6 + 1 = 0 and the remainder undefined, while 0 would point before the list. The error
// appears when a number needs the bad value, not when the provider is made.
TEST(LevelOrderProviderTest, RefusesRemoteValuesThatBreakTheArithmeticNamingTheField) {
    struct Bad {
        const char* name;
        void (*change)(LevelsOrder&);
        int levelNumber;
        const char* field;
    };
    const Bad cases[] = {
        {"empty main list", [](LevelsOrder& o) { o.MainLevelsOrder.clear(); }, 3, "MainLevelsOrder"},
        {"cycling start M + 1", [](LevelsOrder& o) { o.CyclingStartNumber = 6; }, 8, "CyclingStartNumber"},
        {"cycling start 0", [](LevelsOrder& o) { o.CyclingStartNumber = 0; }, 8, "CyclingStartNumber"},
        {"random start M + 1", [](LevelsOrder& o) { o.RandomEnabled = true, o.RandomStartNumber = 6; }, 8, "RandomStartNumber"},
        {"random start negative", [](LevelsOrder& o) { o.RandomEnabled = true, o.RandomStartNumber = -2; }, 9,
         "RandomStartNumber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBasedConfigs configs;
        configs.LevelsOrder = WorkedExample();
        c.change(configs.LevelsOrder);
        ScriptedRandom random;
        LevelOrderProvider provider(configs, random);
        try {
            provider.GetLevelOrderByNumber(c.levelNumber);
            // ADD_FAILURE records the failure and goes on, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        // The check has to come before the draw: a random start of 6 would ask for the empty range
        // [5, 5).
        EXPECT_TRUE(random.ranges.empty());
    }
    // The tutorial part stays playable whatever the main part says.
    LevelBasedConfigs configs;
    configs.LevelsOrder = WorkedExample();
    configs.LevelsOrder.MainLevelsOrder.clear();
    ScriptedRandom random;
    LevelOrderProvider provider(configs, random);
    EXPECT_EQ(provider.GetLevelOrderByNumber(2).LevelId, "t2");
    // Numbering starts at 1. A bad number gives out_of_range, while a bad config value gives
    // invalid_argument, so a caller can tell them apart.
    EXPECT_THROW(provider.GetLevelOrderByNumber(0), std::out_of_range);
}

class LevelBuilderTest : public ::testing::Test {
protected:
    // Fills the configs after the providers have been built on them. This works because they refer
    // to this one object and read it at the time of a call.
    LevelBuilderTest() {
        configs.LevelsOrder = WorkedExample();
        for (auto id : {"t1", "t2", "m1", "m2", "m3", "m4", "m5"}) {
            auto config = std::make_shared<LevelConfig>();
            config->LevelId = id;
            config->AreaId = std::string("Area_") + id;
            configs.LevelConfigs.push_back(config);
        }
    }
    // Members are initialised in the order of declaration, so the configs and the random source
    // must stand before the providers, and those before the builder.
    LevelBasedConfigs configs;
    ScriptedRandom random;
    LevelOrderProvider orders{configs, random};
    LevelConfigProvider configProvider{configs};
    LevelBuilder builder{orders, configProvider};
};

TEST_F(LevelBuilderTest, BuildsTheNumberWithTheSharedConfigMarkedWithItsOrder) {
    // 8 is the first number past 2 + 5, so the loop begins at position 3, which is m3.
    auto level = builder.BuildLevel(8);
    EXPECT_EQ(level.LevelNumber, 8);
    EXPECT_EQ(level.Config, configs.LevelConfigs[4]);  // m3, the very record
    ASSERT_TRUE(configs.LevelConfigs[4]->Order.has_value());
    EXPECT_EQ(*configs.LevelConfigs[4]->Order, (LevelOrder{"m3", LevelOrderType::Looped}));
    // 5 - 2 = 3 is the third main entry. The builder writes the order into the shared record, so
    // the level built earlier changes its type as well.
    builder.BuildLevel(5);  // m3 again, now as a main level: every holder sees the latest order
    EXPECT_EQ(level.Config->Order->Type, LevelOrderType::Main);
}

TEST_F(LevelBuilderTest, AMissingLevelIdFailsNamingIt) {
    // Entry 0 of the main list is level 3, the first after the two tutorials.
    configs.LevelsOrder.MainLevelsOrder[0] = "lost_level";
    try {
        builder.BuildLevel(3);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Cannot find config for lost_level");
    }
    // Ids are exact and case-sensitive; the first of two equal ids wins.
    EXPECT_THROW(configProvider.GetConfigFor("M1"), std::invalid_argument);
    // The copy has the same id but another address, so comparing pointers shows which of the two
    // was found.
    auto twin = std::make_shared<LevelConfig>(*configs.LevelConfigs[2]);
    configs.LevelConfigs.push_back(twin);
    EXPECT_EQ(configProvider.GetConfigFor("m1"), configs.LevelConfigs[2]);
}

TEST(LevelConfigJsonTest, ReadsNamesEnumsAndLeavesDefaultsForNulls) {
    // Keys match without regard to case, as "areaid" shows, and a null leaves the field at its
    // default. An enum may be given by name or by number, but an unknown name is refused.
    auto j = nlohmann::json::parse(R"([
        {"LevelId": "a", "areaid": "Meadow", "MovementPattern": null, "LevelCompletionMode": "EraseAllSectors",
         "GenerateAdditiveColors": true, "Order": {"LevelId": "x", "Type": "Main"}},
        {"LevelId": "b", "LevelCompletionMode": 2}
    ])");
    auto list = j.get<LevelConfigList>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->AreaId, "Meadow");
    EXPECT_EQ(list[0]->MovementPattern, "");
    EXPECT_EQ(list[0]->LevelCompletionMode, LevelCompletionMode::EraseAllSectors);
    EXPECT_TRUE(list[0]->GenerateAdditiveColors);
    EXPECT_FALSE(list[0]->Order.has_value());  // the builder's, never the text's
    EXPECT_EQ(list[1]->LevelCompletionMode, LevelCompletionMode::DiscolorAllSectors);
    EXPECT_THROW(nlohmann::json::parse(R"({"LevelCompletionMode": "Win"})").get<LevelConfig>(), std::invalid_argument);

    auto order = nlohmann::json::parse(R"({"CyclingEnabled": true, "MainLevelsOrder": ["m1"]})").get<LevelsOrder>();
    EXPECT_TRUE(order.CyclingEnabled);
    // A start position missing from the text becomes 1, the lowest valid one, so the loop then
    // covers the whole main list.
    EXPECT_EQ(order.CyclingStartNumber, 1);
    EXPECT_EQ(order.MainLevelsOrder, std::vector<std::string>{"m1"});
}

// A level may give its balls a damage below a destroy's, so that a hit divides; none keeps the
// ball's own. A damage of nothing would leave a matching sector as it is for ever.
TEST(LevelConfigJsonTest, BallDamageIsOptionalAndKeptWithinItsBounds) {
    // Reading and checking are separate steps: a value out of bounds is still read as it stands,
    // and the bounds check reports it afterwards. The rows accept 0.05 and 1 and refuse 0.01 and
    // 1.5.
    struct Case {
        const char* json;
        std::optional<float> read;
        bool refused;
    };
    const Case cases[] = {
        {R"({"LevelId": "a"})", std::nullopt, false},
        {R"({"LevelId": "a", "BallDamage": null})", std::nullopt, false},
        {R"({"LevelId": "a", "BallDamage": 0.25})", 0.25f, false},
        {R"({"LevelId": "a", "BallDamage": 0.05})", 0.05f, false},
        {R"({"LevelId": "a", "BallDamage": 1})", 1.0f, false},
        {R"({"LevelId": "a", "BallDamage": 0})", 0.0f, true},
        {R"({"LevelId": "a", "BallDamage": 0.01})", 0.01f, true},
        {R"({"LevelId": "a", "BallDamage": 1.5})", 1.5f, true},
        {R"({"LevelId": "a", "BallDamage": -0.5})", -0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Wrapped in a list, because the bounds check works on the list and names a fault by its
        // index, as in [0].BallDamage.
        auto list = nlohmann::json::parse(std::string("[") + c.json + "]").get<LevelConfigList>();
        EXPECT_EQ(list[0]->BallDamage, c.read);
        Corvid::Configs::ConfigBounds bounds;
        CheckConfig(list, bounds);
        // Faults are collected, not thrown. This must be an ASSERT, since the next lines read the
        // first fault and would run past the end of an empty list.
        ASSERT_EQ(!bounds.Faults().empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(bounds.Faults()[0].find("[0].BallDamage"), std::string::npos) << bounds.Faults()[0];
        }
        // An unset damage is written without its key, so a text that held null comes back without
        // the field.
        const nlohmann::json written = *list[0];
        EXPECT_EQ(written.contains("BallDamage"), c.read.has_value()) << "an unset damage is left out";
    }
}

}  // namespace
