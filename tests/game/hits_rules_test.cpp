// The rules of a hit, one table in rule order; the features unlocked by level number; and the
// shipped division table against the damages balls carry.

#include <gtest/gtest.h>

#include "game/hits/hits.h"
#include "game/settings/gameplay_settings.h"
#include "hits_world.h"
#include "platform/di.h"

namespace {

using namespace HitsWorld;

struct RuleCase {
    const char* name;
    HitElement element;   // the struck sector
    const char* ball;
    float damage;
    int levelNumber;
    bool lockMixes;
    std::vector<Sector> disc;  // the sectors in play, for a wild ball on an empty sector
    std::deque<int> draws;     // picks among the disc's painted colours
    ResolvedHit expected;
};

HitElement Element(const char* color, float value = 1.0f, bool shifted = false) { return {value, color, nullptr, shifted}; }

TEST(HitRulesTest, TheFirstMatchingRuleDecidesTheHit) {
    const std::vector<Sector> disc = {{"white"}, {"red"}, {"blue"}, {"blue"}};
    const int mixing = MixStartLevel, early = MixStartLevel - 1;
    const RuleCase cases[] = {
        // 1: a raised sector is pushed, whatever arrives.
        {"a wild ball on a raised sector pushes it", Element("red", 1.0f, true), "any", 0.5f, mixing, false, disc, {}, {HitResult::Push, "", 0}},
        {"an overlapping ball on a raised sector pushes it", Element("white", 1.0f, true), "black", 0.5f, mixing, false, disc, {}, {HitResult::Push, "", 0}},
        {"a foreign ball on a raised sector pushes it", Element("red", 1.0f, true), "yellow", 0.5f, early, true, disc, {}, {HitResult::Push, "", 0}},
        // 2: a wild ball on an empty sector paints it with a colour of the disc, never "white" or "any".
        {"a wild ball on an empty sector takes the first painted colour drawn", Element("white"), "any", 0.5f, mixing, false, disc, {0}, {HitResult::Mix, "red", 0}},
        {"a wild ball on an empty sector: duplicates make a colour likelier", Element("white"), "any", 0.5f, mixing, false, disc, {2}, {HitResult::Mix, "blue", 0}},
        {"a wild ball on an empty sector with mixes locked still paints", Element("white"), "any", 0.5f, early, true, disc, {0}, {HitResult::Mix, "red", 0}},
        {"a wild ball on an all-empty disc takes the queue's colour", Element("white"), "any", 0.5f, mixing, false, {{"white"}, {"white"}}, {}, {HitResult::Mix, "yellow", 0}},
        // 3: an overlapping ball discolours, its own colour included.
        {"an overlapping ball discolours a painted sector", Element("red"), "black", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "white", 0}},
        {"an overlapping ball discolours a sector of its own colour", Element("black"), "black", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "white", 0}},
        {"an overlapping ball on an empty sector leaves it empty", Element("white"), "black", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "white", 0}},
        // 4: the sector's own colour, or a wild ball, destroys or divides.
        {"same colour without damage divides into one: the sector stays as it is", Element("red"), "red", 0.0f, mixing, false, disc, {}, {HitResult::Divide, "red", 1}},
        {"same colour at the minimum size without damage still only divides", Element("red", 0.25f), "red", 0.0f, mixing, false, disc, {}, {HitResult::Divide, "red", 1}},
        {"same colour divides by the entry covering the damage", Element("red"), "red", 0.5f, mixing, false, disc, {}, {HitResult::Divide, "red", 2}},
        {"same colour, a heavier ball, the next entry", Element("red"), "red", 0.6f, mixing, false, disc, {}, {HitResult::Divide, "red", 3}},
        {"same colour whose entry divides into nothing destroys", Element("red"), "red", 1.0f, mixing, false, disc, {}, {HitResult::Destroy, "red", 0}},
        {"same colour at the minimum size destroys", Element("red", 0.25f), "red", 0.5f, mixing, false, disc, {}, {HitResult::Destroy, "red", 0}},
        {"same colour below the minimum size destroys", Element("red", 0.1f), "red", 0.5f, mixing, false, disc, {}, {HitResult::Destroy, "red", 0}},
        {"a wild ball on a painted sector divides it in its colour", Element("blue"), "any", 0.5f, early, true, disc, {}, {HitResult::Divide, "blue", 2}},
        {"a wild ball on a small painted sector destroys it", Element("blue", 0.2f), "any", 0.5f, mixing, false, disc, {}, {HitResult::Destroy, "blue", 0}},
        // 5: a mixable pair repaints once mixing is unlocked and allowed.
        {"a mixable pair repaints with the mix", Element("red"), "blue", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "purple", 0}},
        {"mixes are unordered", Element("blue"), "red", 0.5f, mixing + 4, false, disc, {}, {HitResult::Mix, "purple", 0}},
        {"the other mix of the same colour", Element("yellow"), "red", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "orange", 0}},
        {"a mixable pair below the mixing level is a miss", Element("red"), "blue", 0.5f, early, false, disc, {}, {HitResult::Fail, "", 0}},
        {"a mixable pair on a level locking mixes is a miss", Element("red"), "blue", 0.5f, mixing, true, disc, {}, {HitResult::Fail, "", 0}},
        // 6: an empty sector takes the ball's colour, mixes locked or not.
        {"a ball paints an empty sector", Element("white"), "blue", 0.5f, mixing, false, disc, {}, {HitResult::Mix, "blue", 0}},
        {"paint-over stays when mixes are locked", Element("white"), "blue", 0.5f, mixing, true, disc, {}, {HitResult::Mix, "blue", 0}},
        {"paint-over stays before the mixing level", Element("white"), "red", 0.5f, early, false, disc, {}, {HitResult::Mix, "red", 0}},
        // 7: anything else.
        {"an unmixable pair is a miss", Element("blue"), "yellow", 0.5f, mixing, false, disc, {}, {HitResult::Fail, "", 0}},
        {"a mix result colour on a sector is no mix partner", Element("purple"), "red", 0.5f, mixing, false, disc, {}, {HitResult::Fail, "", 0}},
    };
    World world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.MakeLevel(c.disc, {"yellow", "red"});
        world.queue->Setup();
        LevelConfig config;
        config.LockAllMixesExceptEmpty = c.lockMixes;
        world.SetLevel(c.levelNumber, config);
        world.random.ints = c.draws;
        EXPECT_EQ(world.resolver->Resolve(c.ball, c.element, c.damage), c.expected);
        EXPECT_TRUE(world.random.ints.empty()) << "every scripted pick was drawn";
    }
}

TEST(HitRulesTest, AuthoredDataFaultsAreReportedNotGuessed) {
    World world;
    world.MakeLevel({{"red"}, {"blue"}});
    world.SetLevel(MixStartLevel);
    // The damage table does not reach this far.
    EXPECT_THROW(world.resolver->Resolve("red", Element("red"), 1.5f), std::invalid_argument);

    // Without a start level for mixing, a hit that needs to know fails loudly, naming the feature.
    world.config->FeatureConfig.LevelStartFeature.clear();
    try {
        world.resolver->Resolve("blue", Element("red"), 0.5f);
        ADD_FAILURE() << "resolved without a start level for mixing";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Mix"), std::string::npos) << error.what();
    }
    // Hits that never ask about mixing are still resolved.
    EXPECT_EQ(world.resolver->Resolve("red", Element("red"), 0.5f).result, HitResult::Divide);
}

TEST(HitRulesTest, FeaturesWorkFromTheirStartLevelOn) {
    World world;
    auto& features = world.container.Resolve<IFeatureProvider>();
    const std::pair<int, bool> cases[] = {{1, false}, {MixStartLevel - 1, false}, {MixStartLevel, true}, {MixStartLevel + 20, true}};
    for (auto [number, unlocked] : cases) {
        world.SetLevel(number);
        EXPECT_EQ(features.HasFeatureOnCurrentLevel(LevelFeature::Mix), unlocked) << "level " << number;
    }
}

TEST(HitRulesTest, TheShippedDivisionTableNeverLeavesASectorOfNoSizeInPlay) {
    Testing::TestEngine engine;
    auto division = Platform::LoadSettingsAsset<DivisionSettings>(engine.Engine().GetResources(), "Settings/DivisionSettings");
    // A division leaves the struck sector (1 − damage) / denominator of its size; that must be
    // something, or the sector stays in play unseen and the level cannot be cleared.
    for (float damage : {0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f}) {
        SCOPED_TRACE(damage);
        const auto& data = division->GetDataFor(damage);
        if (data.Denominator < 1) continue;  // destroyed outright
        EXPECT_GT((1.0f - damage) / float(data.Denominator), 0.0f);
    }
    EXPECT_LT(division->GetDataFor(1.0f).Denominator, 1) << "a ball of damage 1 destroys";
}

}  // namespace
