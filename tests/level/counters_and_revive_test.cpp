// The play-time counters under the level signals, and the revive decision with its bookkeeping over
// plays of several levels.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/attempts/time_counter.h"
#include "level/revive/revive_controller.h"
#include "level/state/level_signals.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace {

using namespace Orvane::Levels;

constexpr float Step = 0.25f;  // exact in binary, so sums compare exactly

// Nothing ticks on its own here: time moves only when Frame advances the shared clock and then
// ticks both counters, so a test decides exactly how many frames fall between two signals. The
// controller changes the counters only through signals fired on the bus.
class CountersTest : public ::testing::Test {
protected:
    CountersTest() : gamePlay(frame), total(frame), controller(bus, gamePlay, total) {
        DeclareLevelSignals(bus);
        controller.Initialize();
    }
    // One frame of `step` real seconds at the current time scale, ticking both counters.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            frame.Advance(Step);
            gamePlay.Tick();
            total.Tick();
        }
    }

    // Members are built in this order and destroyed in reverse, so the clock and the bus exist
    // before the counters and the controller that are handed them, and outlive them.
    Platform::FrameTime frame;
    Platform::SignalBus bus;
    TimeCounter gamePlay;
    TimeCounter total;
    TimeCounterController controller;
};

TEST_F(CountersTest, ACounterAddsRealTimeWhileRunningAndStartsOverOnInit) {
    TimeCounter counter(frame);
    EXPECT_EQ(counter.Time(), 0.0f);
    EXPECT_FALSE(counter.IsPaused());
    frame.timeScale = 0.5f;  // a slowed game does not slow the clock
    frame.Advance(Step);
    counter.Tick();
    // At half scale the counter still gains the full 0.25, not 0.125.
    EXPECT_EQ(counter.Time(), Step);
    counter.Pause();
    frame.Advance(Step);
    counter.Tick();
    // The tick arrives as usual during the pause, but its frame is dropped. It is not made up
    // after Resume either: three frames pass in all and only two are counted, 0.5 seconds.
    EXPECT_EQ(counter.Time(), Step);
    counter.Resume();
    frame.Advance(Step);
    counter.Tick();
    EXPECT_EQ(counter.Time(), 2 * Step);
    // Paused first, so that the check after Init shows the pause being cleared along with the
    // time.
    counter.Pause();
    counter.Init();
    EXPECT_EQ(counter.Time(), 0.0f);
    EXPECT_FALSE(counter.IsPaused()) << "Init also sets it running";
}

// The endings run one after another on the same fixture, so each start meets a counter that the
// previous ending left paused with time on it.
TEST_F(CountersTest, PlayTimeRunsFromLevelStartToItsEndAndStandsStillUntilTheNextStart) {
    struct Ending {
        const char* name;
        void (*fire)(Platform::SignalBus&);
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers; the bus
    // therefore comes in as an argument.
    const Ending endings[] = {
        {"win", [](Platform::SignalBus& b) { b.FireWithInterfaces(LevelCompleting{}); }},
        {"loss", [](Platform::SignalBus& b) { b.FireWithInterfaces(LevelFailing{}); }},
        {"restart", [](Platform::SignalBus& b) { b.FireWithInterfaces(LevelRestarting{}); }},
        {"fail being processed", [](Platform::SignalBus& b) { b.Fire(ProcessFail{}); }},
    };
    float totalBefore = 0.0f;
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Whatever these frames before the start did to the play counter, LevelStarted has to
        // bring it back to zero.
        Frame(3);
        bus.Fire(LevelStarted{});
        EXPECT_EQ(gamePlay.Time(), 0.0f);
        Frame(4);
        ending.fire(bus);
        Frame(5);
        EXPECT_EQ(gamePlay.Time(), 4 * Step) << "nothing counted after the end";
        EXPECT_TRUE(gamePlay.IsPaused());
        // A round is 3 + 4 + 5 = 12 frames, or 3 seconds, so the total reads 3, 6, 9 and 12 while
        // the play counter stops at 1 second each time.
        totalBefore += 12 * Step;
        EXPECT_EQ(total.Time(), totalBefore) << "the total never stops";
        EXPECT_FALSE(total.IsPaused());
    }
    bus.Fire(LevelStarted{});
    Frame();
    EXPECT_EQ(gamePlay.Time(), Step) << "the next start counts from zero again";
}

TEST_F(CountersTest, TheContainerGivesEveryConsumerItsOwnTickedCounter) {
    Platform::DiContainer container;
    container.Bind<Platform::FrameTime>().FromInstance(frame);
    container.Bind<Platform::SignalBus>().FromInstance(bus);
    // Transient binding gives the controller two separate counters. Bound as a single, play time
    // and total time would be one object, and pausing one would stop the other.
    container.Bind<ITimeCounter, TimeCounter>().AsTransient();
    container.Bind<ITimeCounterController, TimeCounterController>().AsSingle();
    container.Start();
    auto& timers = container.Resolve<ITimeCounterController>();
    ASSERT_NE(&timers.GamePlayTimeCounter(), &timers.TotalTimeCounter());
    timers.GamePlayTimeCounter().Pause();
    frame.Advance(Step);
    // The clock was only advanced by the line above; this tick is what makes the counters read it.
    container.Tick();
    EXPECT_EQ(timers.GamePlayTimeCounter().Time(), 0.0f);
    EXPECT_EQ(timers.TotalTimeCounter().Time(), Step) << "ticked by the container from its creation";
}

// ---- the revive decision -------------------------------------------------------------------------

class PlayedLevels final : public ILevelProvider {
public:
    int CurrentLevelNumber() const override { return number; }
    const std::optional<Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override { MoveTo(number + 1); }
    // Each move builds a new config. With tutorials at 2, levels 1 and 2 are marked Tutorial and
    // level 3 is the first Main one.
    void MoveTo(int levelNumber) override {
        number = levelNumber;
        auto config = std::make_shared<LevelConfig>();
        config->LevelId = "level_" + std::to_string(levelNumber);
        config->Order = LevelOrder{config->LevelId, levelNumber <= tutorials ? LevelOrderType::Tutorial : LevelOrderType::Main};
        level = Level{levelNumber, config};
    }
    // Ignores the number and returns the current level, so MoveTo must have run first.
    Level GetLevelByNumber(int) override { return *level; }

    int tutorials = 0;  // levels 1..tutorials are tutorial levels
    int number = 0;
    std::optional<Level> level;
};

// The level loop as far as the revive controller hears it: a win moves the number on before the
// controller hears LevelCompleting, as the flow's first command does.
struct ReviveWorld {
    ReviveWorld(int tutorials, ReviveConfig revive) : controller(levels, bus, configs) {
        DeclareLevelSignals(bus);
        levels.tutorials = tutorials;
        configs.ReviveConfig = revive;
        // Subscribed before the controller is initialized, so that this handler runs first and the
        // controller hears a win with the number already moved on.
        advance = bus.Subscribe<LevelCompleting>([this] { levels.MoveToNext(); });
        controller.Initialize();
        levels.MoveTo(1);
    }
    void Win() { bus.FireWithInterfaces(LevelCompleting{}); }
    void Lose() { bus.FireWithInterfaces(LevelFailing{}); }
    // A fail is being processed: offered, and taken when offered.
    bool FailAndRevive() {
        bool offered = controller.CanRevive();
        if (offered) controller.ApplyReviving();
        return offered;
    }

    PlayedLevels levels;
    Platform::SignalBus bus;
    LevelBasedConfigs configs;
    Platform::Connection advance;
    ReviveController controller;
};

TEST(ReviveController, OffersFollowTheTutorialGapAndPerPlayRules) {
    struct Case {
        const char* name;
        int tutorials;
        ReviveConfig config;
        // per step: 'w' win, 'l' loss, 'r' a fail processed with the revive taken when offered;
        // expected: one character per 'r' step, '+' offered or '-' not
        std::string steps;
        std::string offers;
    };
    // In the config, the second value is the number of revives per play and the third is the gap
    // in levels. With a gap of 3 counted from 0, levels 1 and 2 stay silent and 3 offers. After a
    // revive on 5, the controller hears the win when the number is already 6, yet must count from
    // 5: 8 - 5 = 3 offers, while counting from 6 would delay it to 9. In "wwrlwr" the revive on 3
    // survives the loss, so 4 - 3 = 1 is short of the gap of 2.
    const Case cases[] = {
        {"tutorial levels never offer", 2, {5.0f, 9, 0}, "rwrwr", "--+"},
        {"the first offer waits for the gap from level 0", 0, {5.0f, 1, 3}, "rwrwr", "--+"},
        {"a revived win on 5 silences 6 and 7, 8 offers", 0, {5.0f, 1, 3}, "wwwwrwrwrwr", "+--+"},
        {"one revive per play: the second fail of a play goes to the loss", 0, {5.0f, 1, 0}, "rrlr", "+-+"},
        {"two revives per play", 0, {5.0f, 2, 0}, "rrrlr", "++-+"},
        {"a revive then a loss: the used revive is counted at the next win", 0, {5.0f, 1, 2}, "wwrlwr", "+-"},
        {"no revives configured", 0, {5.0f, 0, 0}, "rwr", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviveWorld world(c.tutorials, c.config);
        std::string offers;
        for (char step : c.steps) {
            if (step == 'w') world.Win();
            if (step == 'l') world.Lose();
            // Only 'r' adds a character, so the expected string is as long as the number of fails,
            // not of steps.
            if (step == 'r') offers += world.FailAndRevive() ? '+' : '-';
        }
        EXPECT_EQ(offers, c.offers);
    }
}

TEST(ReviveController, NothingIsOfferedBeforeALevelIsInPlace) {
    LevelBasedConfigs configs;
    // One revive and no gap would allow an offer on a main level, so the missing level is what
    // refuses it here.
    configs.ReviveConfig = {5.0f, 1, 0};
    PlayedLevels levels;
    Platform::SignalBus bus;
    DeclareLevelSignals(bus);
    ReviveController controller(levels, bus, configs);
    controller.Initialize();
    EXPECT_FALSE(controller.CanRevive());
}

}  // namespace
