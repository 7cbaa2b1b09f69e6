// The ball-colour queue: the level's own colours as authored, the balancing of generated colours
// against the sectors left in play, and when a generated colour turns wild.

#include <gtest/gtest.h>

#include "game/hits/hits.h"
#include "hits_world.h"

namespace {

using namespace HitsWorld;
using Queued = BulletsColorProvider::QueuedColor;

Queued Level(const char* color) { return {color, true}; }
Queued Made(const char* color) { return {color, false}; }

// Lists the colours in queue order with their origin, so a failed comparison shows both: a level
// red followed by a made one reads "red(level) red(made) ".
std::string Describe(const std::vector<Queued>& list) {
    std::string text;
    for (auto& e : list) text += e.color + (e.isLevelColor ? "(level) " : "(made) ");
    return text;
}

// Each test gets a fresh world and records the queue's three signals by name in one journal, so
// their order can be checked as well as their number. The subscriptions exist before a test calls
// Setup, so the first preparation is recorded too.
class HitsQueueTest : public ::testing::Test {
protected:
    HitsQueueTest() {
        queued = world.queue->ColorsQueueEnded().Subscribe([this] { journal.push_back("ColorsQueueEnded"); });
        setup = world.queue->ActiveColorsSetup().Subscribe([this] { journal.push_back("ActiveColorsSetup"); });
        changed = world.queue->ActiveColorsChanged().Subscribe([this] { journal.push_back("ActiveColorsChanged"); });
    }

    // Generation is on in each config made here. The first switch keeps level colours that are
    // gone from the disc; the second lets made colours turn wild.
    static LevelConfig Generating(bool disableLevelColorsModification = false, bool allowAny = false) {
        LevelConfig config;
        config.GenerateAdditiveColors = true;
        config.DisableLevelColorsModification = disableLevelColorsModification;
        config.AllowAnyColorGeneration = allowAny;
        return config;
    }

    // Repaints the sectors in play, in play order (what hits did meanwhile).
    static void Repaint(HitTarget& target, const std::vector<const char*>& colors) {
        // A mismatch leaves this helper before anything is indexed or painted. The failure is
        // recorded, but the calling test goes on.
        ASSERT_EQ(target.ActiveElements().size(), colors.size());
        for (size_t i = 0; i < colors.size(); ++i) target.ActiveElements()[i]->color = colors[i];
    }

    World world;
    std::vector<std::string> journal;
    // Declared after the world and the journal, so the connections are destroyed first, while the
    // queue and the list their callbacks write to still exist.
    Platform::Connection queued, setup, changed;
};

TEST_F(HitsQueueTest, WithoutGenerationTheLevelPlaysExactlyItsBallColours) {
    const std::vector<std::string> balls = {"red", "blue", "red", "yellow", "blue"};
    auto& target = world.MakeLevel({{"red"}, {"blue"}, {"white"}}, balls);
    LevelConfig config;
    config.AllowAnyColorGeneration = true;  // on, yet the level's own colours never turn wild
    world.SetLevel(1, config);
    // A scripted zero is the lowest possible draw, the one likeliest to turn a ball wild, so a
    // level colour drawn for by mistake would show.
    world.random.floats = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    world.queue->Setup();

    std::vector<std::string> fired = world.queue->GetColors(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(world.queue->ActiveColors(), fired);
    EXPECT_EQ(journal, std::vector<std::string>{"ActiveColorsSetup"});
    journal.clear();
    // Two balls are loaded and three wait, so the first three shots each load one more and the
    // last two get an empty string, which is left out: 2 + 3 = 5 colours, the authored list in
    // order.
    for (int shot = 0; shot < 5; ++shot) {
        Repaint(target, {"white", "white", shot % 2 ? "red" : "blue"});  // the disc changes; the queue does not care
        world.queue->UseCurrentColor();
        if (auto next = world.queue->GetNextColor(); !next.empty()) fired.push_back(next);
    }
    EXPECT_EQ(fired, balls);
    EXPECT_EQ(world.random.floatDraws, 0);
    EXPECT_TRUE(world.queue->ActiveColors().empty());
    // Five uses give five changes, so the loads in between raise none.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ActiveColorsChanged"), 5);
    ASSERT_EQ(std::count(journal.begin(), journal.end(), "ColorsQueueEnded"), 1);
    EXPECT_EQ(journal.end()[-2], "ColorsQueueEnded") << "raised by the last shot, before its change";
    EXPECT_EQ(journal.back(), "ActiveColorsChanged");

    EXPECT_EQ(world.queue->GetNextColor(), "") << "an empty queue loads nothing";
    EXPECT_TRUE(world.queue->ActiveColors().empty()) << "and keeps nothing loaded";

    world.queue->Setup();  // the next preparation starts over, nothing loaded
    EXPECT_TRUE(world.queue->ActiveColors().empty());
    EXPECT_EQ(world.queue->Waiting().size(), balls.size());
    // Asking for six of five waiting colours throws, whereas GetNextColor answers an empty queue
    // with an empty string.
    EXPECT_THROW(world.queue->GetColors(int(balls.size()) + 1), std::out_of_range);
}

struct BalanceCase {
    const char* name;
    std::vector<Sector> disc;
    std::vector<std::string> balls;
    // With 1 the shot empties the weapon; with 2 one ball stays loaded and takes part in the
    // balancing.
    int loaded;  // moved into the weapon at level start
    LevelConfig config;
    std::vector<Queued> waiting;  // after one shot's colour is used up
    // A loaded ball counts for its colour: the red left loaded in the fourth row covers the one
    // red sector, so no made red joins. The ball that does join is a repeat of it and keeps its
    // level origin.
    std::vector<Queued> stillLoaded;
};

TEST_F(HitsQueueTest, AShotBalancesTheWaitingColoursAgainstTheDisc) {
    LevelConfig off;
    // In the first row red is used, leaving yellow and blue waiting. No sector is yellow, so that
    // ball goes; blue has one ball for one sector; red has two sectors and no ball, so two made
    // reds join at the back.
    const BalanceCase cases[] = {
        {"colours gone from the disc are dropped; each painted colour gets a ball per sector",
         {{"red"}, {"red"}, {"blue"}}, {"red", "yellow", "blue"}, 1, Generating(),
         {Level("blue"), Made("red"), Made("red")}, {}},
        {"a level forbidding it keeps its own colours, gone or not",
         {{"red"}, {"red"}, {"blue"}}, {"red", "yellow", "blue"}, 1, Generating(true),
         {Level("yellow"), Level("blue"), Made("red"), Made("red")}, {}},
        {"an empty sector waiting for a ball keeps every queued colour",
         {{"white"}, {"red"}}, {"red", "yellow", "blue"}, 1, Generating(),
         {Level("yellow"), Level("blue"), Made("red")}, {}},
        {"once the loaded balls cover every empty sector, gone colours drop; one ball keeps coming",
         {{"white"}, {"red"}}, {"red", "red", "yellow"}, 2, Generating(),
         {Level("red")}, {Level("red")}},
        {"only empty sectors left: the last loaded ball is repeated",
         {{"white"}, {"white"}}, {"red", "blue"}, 2, Generating(),
         {Level("blue")}, {Level("blue")}},
        {"one ball waiting is not enough for three empty sectors: the last loaded is repeated",
         {{"white"}, {"white"}, {"white"}}, {"red", "blue", "yellow"}, 2, Generating(),
         {Level("yellow"), Level("blue")}, {Level("blue")}},
        {"surplus level colours stay; only made ones are dropped",
         {{"red"}}, {"red", "red", "red"}, 1, Generating(),
         {Level("red"), Level("red")}, {}},
        {"nothing loaded, nothing to repeat",
         {{"white"}, {"white"}}, {"red"}, 1, Generating(),
         {}, {}},
        {"wild and empty colours in the queue are never dropped",
         {{"red"}}, {"red", "any", "white", "yellow"}, 1, Generating(),
         {Level("any"), Level("white"), Made("red")}, {}},
        {"without generation nothing is balanced",
         {{"red"}, {"red"}, {"blue"}}, {"red", "yellow", "blue"}, 1, off,
         {Level("yellow"), Level("blue")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.MakeLevel(c.disc, c.balls);
        world.SetLevel(1, c.config);
        // One world serves all rows. Setup refills the queue from the view just made and unloads
        // what the previous row left, so it comes after MakeLevel and before GetColors.
        world.queue->Setup();
        world.queue->GetColors(c.loaded);
        // The used ball is gone before the balancing counts: in the first row the spent red does
        // not stand for either of the two red sectors.
        world.queue->UseCurrentColor();
        EXPECT_EQ(world.queue->Waiting(), c.waiting) << Describe(world.queue->Waiting());
        EXPECT_EQ(world.queue->Loaded(), c.stillLoaded) << Describe(world.queue->Loaded());
    }
}

TEST_F(HitsQueueTest, SurplusMadeBallsOfAColourGoAndComeBackWithTheNextShot) {
    auto& target = world.MakeLevel({{"red"}, {"red"}, {"red"}}, {"blue"});
    world.SetLevel(1, Generating());
    world.queue->Setup();
    world.queue->GetColors(1);
    world.queue->UseCurrentColor();  // blue is gone from the disc: three red balls for three red sectors
    ASSERT_EQ(world.queue->Waiting(), (std::vector<Queued>{Made("red"), Made("red"), Made("red")}));

    EXPECT_EQ(world.queue->GetNextColor(), "red");
    Repaint(target, {"blue", "blue", "red"});  // the red ball mixed... twice over, say
    world.queue->UseCurrentColor();
    // Two blue sectors get their balls; one red sector for two made red balls drops them all.
    EXPECT_EQ(world.queue->Waiting(), (std::vector<Queued>{Made("blue"), Made("blue")})) << Describe(world.queue->Waiting());

    EXPECT_EQ(world.queue->GetNextColor(), "blue");
    // One made blue still waits after the load. Two blue sectors need one more, and red, left
    // without a ball by the previous shot, gets one for its single sector. New balls go to the
    // back, hence blue, blue, red.
    world.queue->UseCurrentColor();
    EXPECT_EQ(world.queue->Waiting(), (std::vector<Queued>{Made("blue"), Made("blue"), Made("red")}))
        << "the red sector gets its ball back: " << Describe(world.queue->Waiting());
}

TEST_F(HitsQueueTest, OnlyMadeColoursTurnWildAtTheAuthoredChance) {
    world.MakeLevel({{"red"}, {"red"}, {"red"}}, {"blue", "blue"});
    world.SetLevel(1, Generating(false, true));
    // The container holds this same settings object, so the queue made in the world's constructor
    // sees the new chance.
    world.generation->AnyColorChance = 0.2f;
    world.queue->Setup();
    world.queue->GetColors(1);
    EXPECT_EQ(world.queue->GetNextColor(), "blue") << "a level colour is never drawn for";
    EXPECT_EQ(world.random.floatDraws, 0);
    world.queue->UseCurrentColor();
    // Both blues were loaded, so it takes two uses to empty the weapon. Three reds already wait
    // for three red sectors by now, and no more are added.
    world.queue->UseCurrentColor();
    ASSERT_EQ(world.queue->Waiting(), (std::vector<Queued>{Made("red"), Made("red"), Made("red")}));

    // The third value would turn a ball wild if drawn. It is left over for the last load below,
    // where the level allows no wild balls.
    world.random.floats = {0.2f, 0.21f, 0.0f};
    EXPECT_EQ(world.queue->GetNextColor(), "any") << "a draw at the chance turns wild";
    EXPECT_EQ(world.queue->GetNextColor(), "red") << "a draw above it does not";
    EXPECT_EQ(world.queue->ActiveColors(), (std::vector<std::string>{"any", "red"}));
    EXPECT_EQ(world.random.floatDraws, 2);

    // Only the level changes, without a new Setup: the switch is read when a ball is loaded, not
    // when it is made.
    world.SetLevel(1, Generating(false, false));
    EXPECT_EQ(world.queue->GetNextColor(), "red") << "a level that allows no wild balls draws nothing";
    EXPECT_EQ(world.random.floatDraws, 2);
}

// Loaded colours are searched before waiting ones, and "any" and "white" are skipped in both. In
// the second row "any" and "white" are loaded and another "any" waits first, so the answer is the
// fourth ball, red.
TEST_F(HitsQueueTest, TheActiveColourIsAPaintingColourLoadedOrWaiting) {
    struct Case {
        const char* name;
        std::vector<std::string> balls;
        int loaded;
        const char* expected;
    };
    const Case cases[] = {
        {"the first loaded colour that paints", {"any", "white", "blue", "red"}, 3, "blue"},
        {"else the first waiting one that paints", {"any", "white", "any", "red"}, 2, "red"},
        {"never a wild colour, even when one waits first", {"any", "red"}, 0, "red"},
        {"the empty colour when nothing paints", {"any", "white"}, 1, "white"},
        {"the empty colour for an empty queue", {}, 0, "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.MakeLevel({{"red"}}, c.balls);
        world.queue->Setup();
        world.queue->GetColors(c.loaded);
        EXPECT_EQ(world.queue->GetActiveColor(), c.expected);
    }
}

}  // namespace
