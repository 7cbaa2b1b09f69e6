// A ball arriving at a real disc: the sector at the bottom is struck, the target acts by the hit's
// result and the level's completion mode, a miss fails the level before the hit is reported, and a
// ball that finds no sector in play still lets the level go on.

#include <gtest/gtest.h>

#include <functional>

#include "game/hits/hits.h"
#include "hits_world.h"

namespace {

using namespace HitsWorld;
using Orvane::Levels::ILevelEnding;
using Orvane::Levels::LevelFailing;

// Drives real disc hits through the world's event bus and checks what comes out of them in order.
// The constructor subscribes first, then a test builds a disc with a chosen sector at the strike
// place, sets the level's mode and number, clears the journal and fires a collision. Listeners
// append a line to the shared journal as each event reaches them, so comparing it checks both
// which events came and their sequence. Entries are read straight after the shot and again after
// frames have been stepped, which separates immediate effects from delayed ones.
class HitsCollisionsTest : public ::testing::Test {
protected:
    HitsCollisionsTest() {
        failing = world.bus.Subscribe<LevelFailing>([this] { journal.push_back("LevelFailing"); });
        ending = world.bus.Subscribe<ILevelEnding>([this] { journal.push_back("ILevelEnding"); });
        // The result is journalled by its JSON name, as in "HitProcessed Divide". This needs the
        // enum to have a string mapping: nlohmann would write a plain enum as a number, and
        // reading that as a string throws.
        processed = world.bus.Subscribe<HitProcessed>([this](const HitProcessed& hit) {
            journal.push_back("HitProcessed " + nlohmann::json(hit.result).get<std::string>());
        });
    }

    // A disc of `others` with `struck` at the place a ball arriving now strikes.
    HitTarget& MakeDisc(std::vector<Sector> others, Sector struck) {
        // The strike place depends on the layout, so a first disc with a red placeholder is built
        // only to learn which index lies there. With two others the probe has three sectors; if
        // the struck one is at index 1, the placeholder is dropped and `struck` goes in between
        // the two others, giving three sectors again. The counts must match, or the index found on
        // the probe would not hold for the disc under test.
        others.push_back({"red"});
        auto& probe = world.MakeLevel(others);
        const auto& active = probe.ActiveElements();
        const size_t at = size_t(std::find(active.begin(), active.end(), &World::Struck(probe)) - active.begin());
        others.pop_back();
        others.insert(others.begin() + long(at), struck);
        // Only this second disc is subscribed to, so building the probe adds no ElementsChanged to
        // the journal.
        auto& target = world.MakeLevel(others);
        struckIndex = at;
        changed = target.ElementsChanged().Subscribe([this] { journal.push_back("ElementsChanged"); });
        return target;
    }

    // Gives no stopping point, so the sector at the bottom is the one struck; a test that needs
    // another sector fires its own BulletCollision with a point.
    void Fire(const char* ball, float damage) { world.bus.Fire(BulletCollision{ball, damage}); }

    // Declared first so that it is destroyed last: the connections below go before the journal
    // their callbacks write to and before the world that owns the bus.
    World world;
    // An index into ActiveElements, not into the chart, and good only until a hit changes that
    // list.
    size_t struckIndex = 0;
    std::vector<std::string> journal;
    Platform::Connection failing, ending, processed, changed;
};

// Rows are filled by position, so the order of the fields is part of every row. Both lists must
// match exactly, and `check` runs last, once the animations have had their frames.
struct CollisionCase {
    const char* name;
    Sector struck;
    const char* ball;
    float damage;
    LevelCompletionMode mode;
    int levelNumber;
    std::vector<std::string> journal;  // at once, then after the animations
    std::vector<std::string> later;
    std::function<void(const HitTarget&, const HitElement&, const World&)> check;
};

TEST_F(HitsCollisionsTest, TheTargetActsOnTheStruckSectorByTheResult) {
    // Compares addresses, as colours can repeat within a disc and a hit can repaint the sector.
    auto inPlay = [](const HitTarget& t, const HitElement& e) {
        return std::find(t.ActiveElements().begin(), t.ActiveElements().end(), &e) != t.ActiveElements().end();
    };
    const std::vector<std::string> none;
    const CollisionCase cases[] = {
        {"destroyed where all sectors are to be destroyed", {"red"}, "red", 1.0f, LevelCompletionMode::DestroyAllSectors, 1,
         {"ElementsChanged", "HitProcessed Destroy"}, none,
         [&](const HitTarget& t, const HitElement& e, const World& w) {
             EXPECT_FALSE(inPlay(t, e));
             EXPECT_EQ(w.copies.made, 0) << "shrunk away, not erased";
         }},
        {"destroyed where all balls are to be used", {"red"}, "red", 1.0f, LevelCompletionMode::UseAllBullets, 1,
         {"ElementsChanged", "HitProcessed Destroy"}, none,
         [&](const HitTarget& t, const HitElement& e, const World& w) {
             EXPECT_FALSE(inPlay(t, e));
             EXPECT_EQ(w.copies.made, 0);
         }},
        {"erased where all sectors are to be erased", {"red"}, "red", 1.0f, LevelCompletionMode::EraseAllSectors, 1,
         {"ElementsChanged", "HitProcessed Destroy"}, none,
         [&](const HitTarget& t, const HitElement& e, const World& w) {
             EXPECT_FALSE(inPlay(t, e));
             EXPECT_EQ(w.copies.made, 1) << "an erased sector falls away as a copy";
         }},
        {"discoloured where all sectors are to be discoloured", {"red"}, "red", 1.0f, LevelCompletionMode::DiscolorAllSectors, 1,
         {"ElementsChanged", "HitProcessed Destroy"}, none,
         [&](const HitTarget& t, const HitElement& e, const World&) {
             // The result is still Destroy in this mode, but the sector keeps its place and only
             // turns white.
             EXPECT_TRUE(inPlay(t, e));
             EXPECT_EQ(e.color, "white");
         }},
        {"divided by the damage's entry, one frame later", {"red"}, "red", 0.5f, LevelCompletionMode::DestroyAllSectors, 1,
         {"HitProcessed Divide"}, {"ElementsChanged"},
         [&](const HitTarget& t, const HitElement& e, const World&) {
             EXPECT_TRUE(inPlay(t, e));
             EXPECT_FLOAT_EQ(e.value, 0.25f);
             // The struck sector itself remains as one piece, so three sectors become four, and
             // the new piece is looked for at the end of the list.
             EXPECT_EQ(t.ActiveElements().size(), 4u) << "one new sector beside it";
             EXPECT_EQ(t.ActiveElements().back()->color, "red");
         }},
        {"repainted with the mix", {"red"}, "blue", 0.5f, LevelCompletionMode::DestroyAllSectors, MixStartLevel,
         {"ElementsChanged", "HitProcessed Mix"}, none,
         [&](const HitTarget&, const HitElement& e, const World&) { EXPECT_EQ(e.color, "purple"); }},
        {"an empty sector painted over", {"white"}, "blue", 0.5f, LevelCompletionMode::DiscolorAllSectors, 1,
         {"ElementsChanged", "HitProcessed Mix"}, none,
         [&](const HitTarget& t, const HitElement& e, const World&) {
             // Reported as Mix although no mixing takes place: the sector takes the ball's own
             // colour, here at level 1.
             EXPECT_TRUE(inPlay(t, e));
             EXPECT_EQ(e.color, "blue");
         }},
        {"a raised sector pushed back", {"red", 1.0f, true}, "any", 0.5f, LevelCompletionMode::DestroyAllSectors, 1,
         {"ElementsChanged", "HitProcessed Push"}, none,
         [&](const HitTarget& t, const HitElement& e, const World&) {
             EXPECT_TRUE(inPlay(t, e));
             EXPECT_FALSE(e.isShifted);
         }},
        {"a miss fails the level before it is reported, and changes nothing", {"blue"}, "yellow", 0.5f,
         LevelCompletionMode::DestroyAllSectors, MixStartLevel,
         {"LevelFailing", "ILevelEnding", "HitProcessed Fail"}, none,
         [&](const HitTarget& t, const HitElement& e, const World&) {
             EXPECT_TRUE(inPlay(t, e));
             EXPECT_EQ(e.color, "blue");
             EXPECT_EQ(t.ActiveElements().size(), 3u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is shared by all rows, so the count would otherwise carry over from the row
        // before.
        world.copies.made = 0;
        auto& target = MakeDisc({{"yellow"}, {"blue"}}, c.struck);
        LevelConfig config;
        config.LevelCompletionMode = c.mode;
        world.SetLevel(c.levelNumber, config);
        // Taken before the shot, because afterwards the sector may have left the list and the
        // index would point at another one.
        const HitElement& struck = *target.ActiveElements()[struckIndex];
        std::vector<std::string> others;
        for (auto* e : target.ActiveElements())
            if (e != &struck) others.push_back(e->color);

        // Drops whatever the setup journalled, so the comparison sees this shot alone.
        journal.clear();
        Fire(c.ball, c.damage);
        EXPECT_EQ(journal, c.journal);
        journal.clear();
        world.test.Step(30);
        EXPECT_EQ(journal, c.later);
        c.check(target, struck, world);
        std::vector<std::string> othersAfter;
        // Filtering by the earlier colours leaves out a piece made by a division: yellow and blue
        // stay, the new red is skipped, and the two lists can be compared in order.
        for (auto* e : target.ActiveElements())
            if (e != &struck && std::find(others.begin(), others.end(), e->color) != others.end()) othersAfter.push_back(e->color);
        EXPECT_EQ(othersAfter, others) << "only the sector at the bottom was struck";
    }
}

TEST_F(HitsCollisionsTest, ABallThatFindsNoSectorInPlayLetsTheLevelGoOn) {
    auto& target = MakeDisc({}, {"red"});
    LevelConfig config;
    config.LevelCompletionMode = LevelCompletionMode::UseAllBullets;
    world.SetLevel(1, config);
    // Empties the one-sector disc; the frames let the removal finish, and the assertion confirms
    // that the shot below really meets no sector in play.
    target.TryDestroyElement(*target.ActiveElements().front());
    world.test.Step(30);
    ASSERT_FALSE(target.AnyActiveElementExist());

    journal.clear();
    EXPECT_NO_THROW(Fire("red", 1.0f));
    EXPECT_EQ(journal, std::vector<std::string>{"ElementsChanged"})
        << "nothing is resolved or scored, but the weapon reloads and the completion check runs";
}

}  // namespace

namespace {

// Every resolved hit is told before the target acts (so before LevelFailing on a miss): the ball,
// the sector's colour before, its colour after where the hit repaints it, where and which sector.
TEST_F(HitsCollisionsTest, SectorStruckTellsTheHitBeforeTheTargetActsAndTheSectorFlashes) {
    // `firstAfterReport` is the entry that must directly follow the report; later entries are left
    // unchecked.
    struct ReportCase {
        const char* name;
        Sector struck;
        const char* ball;
        LevelCompletionMode mode;
        HitResult result;
        const char* newColor;
        const char* firstAfterReport;
    };
    const ReportCase cases[] = {
        {"a clear", {"red"}, "red", LevelCompletionMode::DestroyAllSectors, HitResult::Destroy, "", "ElementsChanged"},
        {"a clear that discolours", {"red"}, "red", LevelCompletionMode::DiscolorAllSectors, HitResult::Destroy, "white", "ElementsChanged"},
        {"a mix", {"red"}, "blue", LevelCompletionMode::DestroyAllSectors, HitResult::Mix, "purple", "ElementsChanged"},
        {"a paint-over", {"white"}, "blue", LevelCompletionMode::DestroyAllSectors, HitResult::Mix, "blue", "ElementsChanged"},
        {"a miss", {"blue"}, "yellow", LevelCompletionMode::DestroyAllSectors, HitResult::Fail, "", "LevelFailing"},
    };
    // Declared before the subscription that fills it, so it outlives the callback holding a
    // reference to it.
    std::vector<SectorStruck> reports;
    auto told = world.bus.Subscribe<SectorStruck>([&](const SectorStruck& s) {
        reports.push_back(s);
        journal.push_back("SectorStruck");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& target = MakeDisc({{"yellow"}, {"blue"}}, c.struck);
        LevelConfig config;
        config.LevelCompletionMode = c.mode;
        world.SetLevel(MixStartLevel, config);
        const HitElement& struck = *target.ActiveElements()[struckIndex];
        // The expected point is worked out before the shot, while the disc is unchanged, by a ray
        // from the bottom towards the top.
        const glm::vec3 bottom = target.BottomChartPoint();
        const auto expected = target.Touch({bottom, glm::normalize(target.TopChartPoint() - bottom)});
        auto& chartElement = *target.Chart().Elements()[size_t(target.ChartIndexOf(struck))];
        reports.clear();
        journal.clear();
        // Full damage in every row, so a matching colour clears the sector and does not divide it.
        Fire(c.ball, 1.0f);
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(journal[0], "SectorStruck");
        EXPECT_EQ(journal[1], c.firstAfterReport);
        const auto& r = reports[0];
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.BulletColor, c.ball);
        // Compared with the row's colour, since the sector itself may already be repainted.
        EXPECT_EQ(r.SectorColor, c.struck.color);
        EXPECT_EQ(r.NewColor, c.newColor);
        // Asked after the hit, so a sector that was cleared must still resolve to its chart index.
        EXPECT_EQ(r.SectorIndex, target.ChartIndexOf(struck));
        EXPECT_NEAR(glm::distance(r.Point, expected.point), 0.0f, 1e-4f);
        EXPECT_GT(chartElement.highlight, 0.0f) << "the struck sector flashes";
        world.test.Step(30);
        EXPECT_EQ(chartElement.highlight, 0.0f) << "briefly";
    }
}

// A ball that says where it stopped strikes the sector there, not the first the axis meets.
TEST_F(HitsCollisionsTest, TheSectorAtTheBallIsTheOneStruck) {
    auto& target = MakeDisc({{"yellow"}, {"blue"}}, {"red"});
    world.SetLevel(1);
    // Looking down from the top finds the sector at the opposite end from the usual strike place.
    const glm::vec3 top = target.TopChartPoint();
    const auto far = target.Touch({top, glm::normalize(target.BottomChartPoint() - top)});
    ASSERT_TRUE(far.touched);
    HitElement& bottomSector = *target.ActiveElements()[struckIndex];
    // If both ends met the same sector, the checks below could not tell which rule picked it.
    ASSERT_NE(far.sector, &bottomSector);
    HitElement& farSector = *far.sector;
    // The ball carries that sector's own colour and full damage, so the hit clears it.
    world.bus.Fire(BulletCollision{farSector.color, 1.0f, far.point});
    auto& active = target.ActiveElements();
    EXPECT_EQ(std::find(active.begin(), active.end(), &farSector), active.end()) << "the sector at the ball was cleared";
    EXPECT_NE(std::find(active.begin(), active.end(), &bottomSector), active.end()) << "the one at the bottom was not touched";
}

// The shipped table, for the damages levels give their balls: a whole sector splits in two or in
// three, and every piece is small enough to go with one more ball of the same damage.
TEST_F(HitsCollisionsTest, TheShippedDivisionTableSplitsAWholeSectorInTwoOrThreePiecesThatClearAtOnce) {
    *world.division = *Platform::LoadSettingsAsset<DivisionSettings>(world.test.Engine().GetResources(), "Settings/DivisionSettings");
    struct Case {
        float damage;
        size_t pieces;
    };
    for (const Case c : {Case{0.5f, 2}, Case{0.25f, 3}}) {
        SCOPED_TRACE(c.damage);
        auto& target = MakeDisc({}, {"red"});
        world.SetLevel(1);
        journal.clear();
        Fire("red", c.damage);
        // The new pieces appear after the hit is reported, so they are counted only once frames
        // have passed.
        world.test.Step(30);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "HitProcessed Divide"), journal.end());
        EXPECT_EQ(target.ActiveElements().size(), c.pieces);
        for (const auto* piece : target.ActiveElements()) EXPECT_EQ(piece->color, "red");
        // One shot for each piece: at damage 0.25 a sector becomes three pieces, and three shots
        // must each report Destroy and leave nothing. A shot at an already empty disc would report
        // no result, so no shot can clear two pieces unnoticed.
        for (size_t shot = 0; shot < c.pieces; ++shot) {
            journal.clear();
            Fire("red", c.damage);
            world.test.Step(30);
            EXPECT_NE(std::find(journal.begin(), journal.end(), "HitProcessed Destroy"), journal.end()) << "piece " << shot;
        }
        EXPECT_TRUE(target.ActiveElements().empty());
    }
}

}  // namespace
