// Waiting and outliving: the lifetime token, the observer list, timed waits on the next-frame runner
// and frame-stepped routines that end with their owner.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"
#include "platform/async/routine.h"
#include "platform/util/event.h"
#include "platform/util/lifetime.h"
#include "support/harness.h"

namespace {

using namespace Platform;

TEST(Lifetime, TokensFollowTheirOwnObjectOnly) {
    Lifetime::Token none;
    EXPECT_FALSE(none.Alive()) << "a token that names no owner is never alive";

    auto owner = std::make_unique<Lifetime>();
    auto token = owner->Guard();
    auto copied = std::make_unique<Lifetime>(*owner);
    auto copyToken = copied->Guard();
    EXPECT_TRUE(token.Alive());
    owner.reset();
    EXPECT_FALSE(token.Alive());
    EXPECT_TRUE(copyToken.Alive()) << "a copied owner has a life of its own";

    Lifetime ending;
    auto early = ending.Guard();
    ending.End();
    EXPECT_FALSE(early.Alive());
}

// An owner whose deferred work captures `this`, as the save scheduler's does.
struct Deferring {
    int& runs;
    Lifetime lifetime;
    void Defer(Engine& engine) {
        engine.AtEndOfFrame(lifetime.Guarded([this] { ++runs; }));
    }
};

TEST(Lifetime, AGuardedCallbackAfterItsOwnerDiedDoesNothing) {
    Testing::TestEngine test;
    int runs = 0;
    auto kept = std::make_unique<Deferring>(runs);
    auto gone = std::make_unique<Deferring>(runs);
    kept->Defer(test.Engine());
    gone->Defer(test.Engine());
    gone.reset();
    test.Step();
    EXPECT_EQ(runs, 1);
}

TEST(Lifetime, ATokenCarriedThroughAWorkerBackToTheMainThreadDropsTheCallOfADeadOwner) {
    Testing::TestEngine test;
    auto& engine = test.Engine();
    std::vector<std::string> outcomes;
    for (bool ownerDies : {false, true}) {
        auto owner = std::make_unique<Lifetime>();
        std::atomic<bool> posted{false};
        engine.Workers().Queue([&engine, &outcomes, &posted, ownerDies, token = owner->Guard()] {
            engine.Dispatcher().Post([&outcomes, ownerDies, token] {
                if (token.Alive()) outcomes.push_back(ownerDies ? "dead owner called" : "live owner called");
            });
            posted = true;
        });
        while (!posted) std::this_thread::yield();
        if (ownerDies) owner.reset();
        test.Step();
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"live owner called"}));
}

TEST(Event, HandlersRunFirstPlacedThenInTheOrderAdded) {
    Event<> event;
    std::vector<std::string> seen;
    auto a = event.Subscribe([&] { seen.push_back("a"); });
    auto first = event.SubscribeFirst([&] { seen.push_back("first"); });
    auto b = event.Subscribe([&] { seen.push_back("b"); });
    auto second = event.SubscribeFirst([&] { seen.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "a", "b"}));
}

// Changes made by a handler while the event is being raised, and what the same and the next raise see.
TEST(Event, ChangesDuringARaise) {
    struct Case {
        const char* name;
        // Called by the first handler ("h1") during the first raise only.
        std::function<void(Event<>&, std::vector<Connection>&, std::vector<std::string>&)> change;
        std::vector<std::string> firstRaise, secondRaise;
    };
    const std::vector<Case> cases = {
        {"unsubscribing a later handler skips it at once",
         [](Event<>&, std::vector<Connection>& c, std::vector<std::string>&) { c[2].Disconnect(); },
         {"h1", "h2"}, {"h1", "h2"}},
        {"unsubscribing itself runs the rest and not itself again",
         [](Event<>&, std::vector<Connection>& c, std::vector<std::string>&) { c[0].Disconnect(); },
         {"h1", "h2", "h3"}, {"h2", "h3"}},
        {"a handler added waits for the next raise",
         [](Event<>& e, std::vector<Connection>& c, std::vector<std::string>& seen) {
             c.push_back(e.Subscribe([&seen] { seen.push_back("late"); }));
         },
         {"h1", "h2", "h3"}, {"h1", "h2", "h3", "late"}},
        {"a first-placed handler added waits too, and shifts nobody into a second call",
         [](Event<>& e, std::vector<Connection>& c, std::vector<std::string>& seen) {
             c.push_back(e.SubscribeFirst([&seen] { seen.push_back("early"); }));
         },
         {"h1", "h2", "h3"}, {"early", "h1", "h2", "h3"}},
        {"a nested raise sees the removal too",
         [](Event<>& e, std::vector<Connection>& c, std::vector<std::string>& seen) {
             c[1].Disconnect();
             seen.push_back("nested:");
             e.Invoke();
         },
         {"h1", "nested:", "h1", "h3", "h3"}, {"h1", "h3"}},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        Event<> event;
        std::vector<std::string> seen;
        std::vector<Connection> connections;
        bool changed = false;
        connections.reserve(8);
        connections.push_back(event.Subscribe([&] {
            seen.push_back("h1");
            if (changed) return;
            changed = true;
            test.change(event, connections, seen);
        }));
        connections.push_back(event.Subscribe([&] { seen.push_back("h2"); }));
        connections.push_back(event.Subscribe([&] { seen.push_back("h3"); }));
        event.Invoke();
        EXPECT_EQ(seen, test.firstRaise);
        seen.clear();
        event.Invoke();
        EXPECT_EQ(seen, test.secondRaise);
        EXPECT_EQ(event.Count(), test.secondRaise.size());
    }
}

TEST(Event, AHandlerThatDestroysTheEventsOwnerEndsTheRaise) {
    struct Owner {
        Event<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<int> seen;
    auto destroy = owner->changed.Subscribe([&](int v) {
        seen.push_back(v);
        owner.reset();
    });
    auto after = owner->changed.Subscribe([&](int v) { seen.push_back(v * 10); });
    owner->changed.Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    // Both connections outlive the event: disconnecting them touches nothing.
    destroy.Disconnect();
    after.Disconnect();
    EXPECT_FALSE(after.IsConnected());
}

TEST(Event, AThrowingHandlerLeavesTheListUsable) {
    Event<> event;
    std::vector<std::string> seen;
    Connection later;
    auto thrower = event.Subscribe([&] {
        later.Disconnect();
        throw std::runtime_error("handler failed");
    });
    later = event.Subscribe([&] { seen.push_back("later"); });
    auto last = event.Subscribe([&] { seen.push_back("last"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(event.Count(), 2u);
    thrower.Disconnect();
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"last"}));
    EXPECT_TRUE(event.HasHandlers());
    last.Disconnect();
    EXPECT_FALSE(event.HasHandlers());
}

TEST(TimedWaits, AWaitIsOneQueuedCheckThatGoesWhenItResumes) {
    Testing::TestEngine test;
    long resumedAt = -1;
    auto wait = [&]() -> Task<> {
        co_await AsyncTools::Seconds(0.25f);
        resumedAt = test.Frame();
    };
    auto task = wait();
    EXPECT_EQ(NextFrameHelper::QueuedCount(), 1u);
    test.Step(14);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_EQ(NextFrameHelper::QueuedCount(), 1u) << "one check a frame, never piling up";
    test.Step(1);  // 15/60 s
    EXPECT_EQ(resumedAt, 15);
    EXPECT_EQ(NextFrameHelper::QueuedCount(), 0u);
}

TEST(TimedWaits, DelaysFollowUnscaledTime) {
    Testing::TestEngine test;
    test.Engine().GetTime().timeScale = 0.0f;
    bool done = false;
    auto wait = [&]() -> Task<> {
        co_await AsyncTools::Seconds(0.1f);
        done = true;
    };
    auto task = wait();
    test.Step(6);
    EXPECT_TRUE(done);
}

// A routine that counts its steps, and tells when its frame is destroyed.
struct Sentinel {
    bool& destroyed;
    ~Sentinel() { destroyed = true; }
};

Routine Count(int& steps, bool& destroyed) {
    Sentinel sentinel{destroyed};
    for (;;) {
        ++steps;
        co_yield WaitNextFrame{};
    }
}

struct Stepper final : Component {
    RoutineRunner routines;
    void Update() override { routines.Tick(Time::Now(), Time::UnscaledNow()); }
};

TEST(Routines, AFrameSteppedLoopStopsWhenItsOwnerIsDestroyed) {
    Testing::TestEngine test;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Stepper");
    auto& stepper = object.AddComponent<Stepper>();
    int steps = 0;
    bool destroyed = false;
    stepper.routines.Start(Count(steps, destroyed), Time::Now(), Time::UnscaledNow());
    EXPECT_EQ(steps, 1) << "the first step runs inside Start";
    test.Step(3);
    EXPECT_EQ(steps, 4);
    object.Destroy();
    test.Step(3);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(destroyed) << "the routine's frame goes with its owner";
}

TEST(Routines, TimedAndConditionalWaitsAndStop) {
    Testing::TestEngine test;
    RoutineRunner runner;
    std::vector<std::string> seen;
    bool go = false;
    auto routine = [&]() -> Routine {
        seen.push_back("start");
        co_yield WaitForSeconds{0.5f};
        seen.push_back("after seconds @" + std::to_string(test.Frame()));
        co_yield WaitUntil{[&] { return go; }};
        seen.push_back("after condition");
        co_yield WaitNextFrame{};
        seen.push_back("never");
    };
    auto tick = [&] { runner.Tick(Time::Now(), Time::UnscaledNow()); };
    auto handle = runner.Start(routine(), Time::Now(), Time::UnscaledNow());
    for (int i = 0; i < 40; ++i) {
        test.Step();
        tick();
    }
    go = true;
    test.Step();
    tick();
    runner.Stop(handle);
    test.Step();
    tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "after seconds @30", "after condition"}));
    EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
