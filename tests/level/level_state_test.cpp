// The level state tracker driven by the level signals.

#include <gtest/gtest.h>

#include "level/levels.h"
#include "level/state/level_state_tracker.h"
#include "platform/di.h"

namespace {

using namespace Orvane::Levels;

// Fires level signals on a bus and checks where the state tracker ends up. The fixture puts one
// tracker on one bus and writes the raised changes into events as from/to pairs, so a test can
// compare the whole path as well as the current and previous state. The last test builds its own
// bus and tracker, because there the order of subscription is what matters.
class LevelStateTest : public ::testing::Test {
protected:
    // Runs inside the initializer list, so that the signals are declared before the tracker's
    // constructor receives the same bus by reference.
    static Platform::SignalBus& Declared(Platform::SignalBus& bus) {
        DeclareLevelSignals(bus);
        return bus;
    }
    LevelStateTest() : tracker(Declared(bus)) {
        changes = tracker.OnStateChanged().Subscribe([this](LevelState from, LevelState to) { events.emplace_back(from, to); });
    }

    // Must stay above tracker: members are built in declaration order, and the tracker's
    // initializer already uses the bus.
    Platform::SignalBus bus;
    LevelStateTracker tracker;
    Platform::Connection changes;
    std::vector<std::pair<LevelState, LevelState>> events;
};

TEST_F(LevelStateTest, StartsAtNoneAndFollowsTheSignalsOfAWonLevel) {
    EXPECT_EQ(tracker.CurrentState(), LevelState::None);
    EXPECT_EQ(tracker.PreviousState(), LevelState::None);
    bus.Fire(PrepareLevel{});
    bus.Fire(LevelReadyToStart{});
    bus.Fire<SwitchingToGame>();  // moves nothing
    bus.Fire<LevelStarted>();
    bus.FireWithInterfaces(LevelCompleting{});
    bus.FireWithInterfaces(LevelCompleted{});
    bus.Fire(PrepareLevel{});
    using S = LevelState;
    // Seven signals give six pairs, since SwitchingToGame adds none, and a pair begins where the
    // one before it ended.
    EXPECT_EQ(events, (std::vector<std::pair<S, S>>{{S::None, S::Preparing},
                                                    {S::Preparing, S::Prepared},
                                                    {S::Prepared, S::Started},
                                                    {S::Started, S::Completing},
                                                    {S::Completing, S::Completed},
                                                    {S::Completed, S::Preparing}}));
}

TEST_F(LevelStateTest, SettingTheSameStateMovesPreviousButRaisesNothing) {
    bus.Fire<LevelStarted>();
    bus.FireWithInterfaces(LevelCompleting{});
    events.clear();
    bus.FireWithInterfaces(LevelCompleting{});
    EXPECT_TRUE(events.empty());
    // The repeat put Completing in place of Started, so previous and current are now equal
    // although no change was raised.
    EXPECT_EQ(tracker.PreviousState(), LevelState::Completing);
    EXPECT_EQ(tracker.CurrentState(), LevelState::Completing);
}

TEST_F(LevelStateTest, RestartingReachesEndingSubscribersButLeavesTheState) {
    int endings = 0;
    auto sub = bus.Subscribe<ILevelEnding>([&] { ++endings; });
    bus.Fire<LevelStarted>();
    bus.FireWithInterfaces(LevelRestarting{});
    bus.FireWithInterfaces(LevelFailing{});
    // LevelRestarting and LevelFailing both arrive through ILevelEnding, which makes two; the
    // Failing state below comes from the second signal.
    EXPECT_EQ(endings, 2);
    EXPECT_EQ(tracker.CurrentState(), LevelState::Failing);
    EXPECT_TRUE(LevelStateExtensions::IsEnding(tracker.CurrentState()));
    EXPECT_FALSE(LevelStateExtensions::IsEnded(tracker.CurrentState()));
}

TEST_F(LevelStateTest, EachLevelSignalMovesToItsOwnState) {
    using S = LevelState;
    // The cases share one tracker and run in order, so the last one expects the Failed left by the
    // case before it. Jumps such as Completing to Failing are accepted.
    const std::pair<std::function<void()>, S> cases[] = {
        {[&] { bus.Fire(PrepareLevel{}); }, S::Preparing},
        {[&] { bus.Fire(LevelReadyToStart{}); }, S::Prepared},
        {[&] { bus.Fire<LevelStarted>(); }, S::Started},
        {[&] { bus.FireWithInterfaces(LevelCompleting{}); }, S::Completing},
        {[&] { bus.FireWithInterfaces(LevelFailing{}); }, S::Failing},
        {[&] { bus.FireWithInterfaces(LevelCompleted{}); }, S::Completed},
        {[&] { bus.FireWithInterfaces(LevelFailed{}); }, S::Failed},
        {[&] { bus.Fire<SwitchingToHome>(); }, S::Failed},  // moves nothing
    };
    for (auto& [fire, expected] : cases) {
        fire();
        EXPECT_EQ(tracker.CurrentState(), expected) << ToString(expected);
    }
}

// A template parent prepares inside one call: PrepareLevel's binding fires LevelReadyToStart
// before PrepareLevel's other subscribers have run. The tracker, made ahead of the bindings, ends Prepared.
TEST(LevelStateOrder, APreparationCompletedInsideItsOwnSignalEndsPrepared) {
    Platform::SignalBus bus;
    DeclareLevelSignals(bus);
    LevelStateTracker tracker(bus);
    // Subscribed after the tracker, so the tracker is already at Preparing when the nested signal
    // arrives. Were the binding first, LevelReadyToStart would be handled before PrepareLevel
    // reached the tracker, which would then end at Preparing.
    auto binding = bus.Subscribe<PrepareLevel>([&](const PrepareLevel& s) { bus.Fire(LevelReadyToStart{s.level}); });
    std::vector<std::pair<LevelState, LevelState>> events;
    auto changes = tracker.OnStateChanged().Subscribe([&](LevelState from, LevelState to) { events.emplace_back(from, to); });

    bus.Fire(PrepareLevel{});
    EXPECT_EQ(tracker.CurrentState(), LevelState::Prepared);
    using S = LevelState;
    EXPECT_EQ(events, (std::vector<std::pair<S, S>>{{S::None, S::Preparing}, {S::Preparing, S::Prepared}}));
}

}  // namespace
