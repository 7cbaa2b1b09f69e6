// Waiting and outliving: the lifetime token, the observer list, timed waits on the next-frame runner,
// where continuations run, and frame-stepped loops that end with their owner.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"
#include "platform/async/next_raise.h"
#include "platform/util/event.h"
#include "platform/util/lifetime.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Checks what becomes of a callback when the thing it belongs to ends before it runs. Lifetime
// gives out tokens that go dead with their owner, and Event gives out connections that can be cut
// even in the middle of a raise. Timed waits put a check on the next-frame queue, and a
// RoutineRunner holds suspended coroutines until they are stopped or the runner goes. The harness
// moves time in frames of 1/60 s, so a wait comes due on a frame number that can be worked out
// beforehand.
TEST(Lifetime, TokensFollowTheirOwnObjectOnly) {
    Lifetime::Token none;
    EXPECT_FALSE(none.Alive()) << "a token that names no owner is never alive";

    auto owner = std::make_unique<Lifetime>();
    auto token = owner->Guard();
    // The copy is made while the original lives, yet shares nothing with it: resetting the
    // original below kills only the first token.
    auto copied = std::make_unique<Lifetime>(*owner);
    auto copyToken = copied->Guard();
    EXPECT_TRUE(token.Alive());
    owner.reset();
    EXPECT_FALSE(token.Alive());
    EXPECT_TRUE(copyToken.Alive()) << "a copied owner has a life of its own";

    Lifetime ending;
    auto early = ending.Guard();
    // Ends the life early while the object itself still exists.
    ending.End();
    EXPECT_FALSE(early.Alive());
}

// An owner whose deferred work captures `this`, as the save scheduler's does.
struct Deferring {
    // Refers to a counter outside, so the result can be read after the owner is gone.
    int& runs;
    Lifetime lifetime;
    void Defer(Engine& engine) {
        // The bare lambda would use a dangling `this` if the owner died before the frame's end.
        // The guard looks at the lifetime first and skips the call.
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
    // Destroyed after both calls were queued, so the frame still meets two callbacks and has to
    // drop one.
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
        // The token is taken here on the main thread and merely carried by the worker. Alive() is
        // asked on the main thread too, where the owner is destroyed, so the owner cannot die
        // between the check and the call.
        engine.Workers().Queue([&engine, &outcomes, &posted, ownerDies, token = owner->Guard()] {
            engine.Dispatcher().Post([&outcomes, ownerDies, token] {
                if (token.Alive()) outcomes.push_back(ownerDies ? "dead owner called" : "live owner called");
            });
            // Set after the post, so once the loop below sees it the call is surely waiting in the
            // dispatcher. That lets the owner die in between, before Step runs the call.
            posted = true;
        });
        while (!posted) std::this_thread::yield();
        if (ownerDies) owner.reset();
        test.Step();
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"live owner called"}));
}

// Only the owner raises; a subscriber holds a sink, which subscribes and does nothing else.
template <class S>
concept RaisesInt = requires(S s) { s.Invoke(1); };
template <class S>
concept SubscribesInt = requires(S s) { s.Subscribe([](int) {}); };
static_assert(RaisesInt<Event<int>&> && !SubscribesInt<Event<int>&>, "the owner raises and cannot subscribe by itself");
static_assert(SubscribesInt<Sink<int>> && !RaisesInt<Sink<int>>, "a subscriber cannot raise");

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
             c.push_back(Sink<>(e).Subscribe([&seen] { seen.push_back("late"); }));
         },
         {"h1", "h2", "h3"}, {"h1", "h2", "h3", "late"}},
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
        Sink<> sink = event;
        connections.push_back(sink.Subscribe([&] {
            seen.push_back("h1");
            if (changed) return;
            changed = true;
            test.change(event, connections, seen);
        }));
        connections.push_back(sink.Subscribe([&] { seen.push_back("h2"); }));
        connections.push_back(sink.Subscribe([&] { seen.push_back("h3"); }));
        event.Invoke();
        EXPECT_EQ(seen, test.firstRaise);
        seen.clear();
        event.Invoke();
        EXPECT_EQ(seen, test.secondRaise);
        EXPECT_EQ(event.Count(), test.secondRaise.size());
    }
}

TEST(Event, AHandlerThatDestroysTheEventsOwnerEndsTheRaise) {
    class Owner {
    public:
        Sink<int> Changed() { return changed; }
        void Change(int v) { changed.Invoke(v); }

    private:
        Event<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<int> seen;
    auto destroy = owner->Changed().Subscribe([&](int v) {
        seen.push_back(v);
        owner.reset();
    });
    auto after = owner->Changed().Subscribe([&](int v) { seen.push_back(v * 10); });
    owner->Change(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    // Both connections outlive the event: disconnecting them touches nothing.
    destroy.Disconnect();
    after.Disconnect();
    EXPECT_FALSE(after.IsConnected());
}

TEST(Event, AThrowingHandlerLeavesTheListUsable) {
    Event<> event;
    Sink<> sink = event;
    std::vector<std::string> seen;
    Connection later;
    auto thrower = sink.Subscribe([&] {
        later.Disconnect();
        throw std::runtime_error("handler failed");
    });
    later = sink.Subscribe([&] { seen.push_back("later"); });
    auto last = sink.Subscribe([&] { seen.push_back("last"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(event.Count(), 2u);
    thrower.Disconnect();
    event.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"last"}));
    EXPECT_TRUE(event.HasHandlers());
    last.Disconnect();
    EXPECT_FALSE(event.HasHandlers());
}

// A subscriber that goes before the event it listens to: by its connection, or by its lifetime
// guarding a handler it released to the event. Either way the next raise does not reach it.
TEST(Event, ASubscriberThatDiesBeforeTheEventIsNotCalled) {
    struct Listener {
        std::vector<std::string>& seen;
        std::string name;
        Connection connection;
        Lifetime lifetime;
        void Listen(Sink<> sink, bool byLifetime) {
            auto note = [&seen = seen, name = name] { seen.push_back(name); };  // a late call shows, not crashes
            if (byLifetime) sink.Subscribe(lifetime.Guarded(note)).Release();
            else connection = sink.Subscribe(note);
        }
    };
    for (bool byLifetime : {false, true}) {
        SCOPED_TRACE(byLifetime ? "guarded by its lifetime" : "kept by its connection");
        Event<> event;
        std::vector<std::string> seen;
        auto kept = std::make_unique<Listener>(seen, "kept");
        auto gone = std::make_unique<Listener>(seen, "gone");
        kept->Listen(event, byLifetime);
        gone->Listen(event, byLifetime);
        event.Invoke();
        gone.reset();
        event.Invoke();
        EXPECT_EQ(seen, (std::vector<std::string>{"kept", "gone", "kept"}));
    }
}

// An event's next raise as a task: a raise before the task was made does not count, the first one
// after completes it, and its subscription goes with it.
TEST(Event, NextRaiseCompletesOnTheFirstRaiseAfterItAndLetsGo) {
    Event<int> event;
    event.Invoke(1);
    auto raised = NextRaise(Sink<int>(event));
    EXPECT_FALSE(raised.IsDone());
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke(2);
    EXPECT_TRUE(raised.IsDone()) << "between frames a waiter goes on at once";
    EXPECT_EQ(event.Count(), 0u);
}

TEST(TimedWaits, AWaitIsOneQueuedCheckThatGoesWhenItResumes) {
    Testing::TestEngine test;
    long resumedAt = -1;
    // The captures live in this closure and not in the coroutine's frame, so `wait` must stay in
    // scope until the task is done.
    auto wait = [&]() -> Task<> {
        co_await AsyncTools::Seconds(0.25f);
        resumedAt = test.Frame();
    };
    auto task = wait();
    // One check is queued before any frame has run, so the coroutine starts at the call and runs
    // up to its first wait.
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
    // Stops scaled time completely; a wait that followed it would never end.
    test.Engine().GetTime().timeScale = 0.0f;
    bool done = false;
    auto wait = [&]() -> Task<> {
        co_await AsyncTools::Seconds(0.1f);
        done = true;
    };
    auto task = wait();
    // 0.1 s is six frames of 1/60 s.
    test.Step(6);
    EXPECT_TRUE(done);
}

// A finished task's awaiters resume at the frame's drain point, after LateUpdate, in the order the
// tasks finished; what they finish in turn resumes in the same drain.
struct Finisher final : Component {
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override { onUpdate(); }
    void LateUpdate() override { onLateUpdate(); }
};

TEST(Continuations, ATaskFinishedMidFrameResumesAfterLateUpdateNotInsideTheFinishingCall) {
    Testing::TestEngine test;
    std::vector<std::string> seen;
    auto at = [&](const std::string& what) { seen.push_back(what + " @" + std::to_string(test.Frame())); };
    CompletionSource<> first, second, third;
    auto awaitFirstBody = [&]() -> Task<> {
        co_await first.Task();
        at("after first");
        second.TrySetResult();
        at("first's awaiter goes on");
    };
    auto awaitFirst = awaitFirstBody();
    auto awaitSecondBody = [&]() -> Task<> {
        co_await second.Task();
        at("after second");
    };
    auto awaitSecond = awaitSecondBody();
    auto awaitThirdBody = [&]() -> Task<> {
        co_await third.Task();
        at("after third");
    };
    auto awaitThird = awaitThirdBody();
    auto& finisher = test.Engine().Scenes().Persistent().CreateObject("Finisher").AddComponent<Finisher>();
    finisher.onUpdate = [&] {
        if (test.Frame() != 2) return;
        third.TrySetResult();
        first.TrySetResult();
        at("finisher goes on");
    };
    finisher.onLateUpdate = [&] {
        if (test.Frame() == 2) at("late update");
    };
    test.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"finisher goes on @2", "late update @2", "after third @2", "after first @2",
                                              "first's awaiter goes on @2", "after second @2"}));
    EXPECT_TRUE(awaitFirst.IsDone() && awaitSecond.IsDone() && awaitThird.IsDone());
}

TEST(Continuations, ATaskFinishedOnAnotherThreadResumesThereAtOnce) {
    Testing::TestEngine test;
    CompletionSource<> done;
    std::thread::id resumedOn;
    auto waitingBody = [&]() -> Task<> {
        co_await done.Task();
        resumedOn = std::this_thread::get_id();
    };
    auto waiting = waitingBody();
    std::thread::id worker;
    std::thread([&] {
        worker = std::this_thread::get_id();
        done.TrySetResult();
    }).join();
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_EQ(resumedOn, worker);
}

// A frame that expects a post from another thread waits for it, up to its own length.
TEST(Continuations, AFrameExpectingAPostWaitsForItWithinItsStep) {
    Testing::TestEngine test;
    auto& dispatcher = test.Engine().Dispatcher();
    bool ran = false;
    auto expecting = dispatcher.Expect();
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the outside thread's own latency
        dispatcher.Post([&] { ran = true; });
    });
    test.Engine().Step(60.0f);  // one long fixed step: the post lands inside it
    late.join();
    EXPECT_TRUE(ran);
}

// A per-frame loop is a task guarded by its owner's Lifetime: it ends, and its frame goes, with the owner.
struct Looping final : Component {
    Task<> Count(const AsyncClock& frames, int& steps) {
        auto alive = lifetime.Guard();
        while (alive.Alive()) {
            ++steps;
            co_await frames.NextFrame();
        }
    }
    Lifetime lifetime;
};

TEST(Loops, AFrameSteppedLoopStopsWhenItsOwnerIsDestroyed) {
    Testing::TestEngine test;
    AsyncClock frames(test.Engine());
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Looping");
    int steps = 0;
    auto loop = object.AddComponent<Looping>().Count(frames, steps);
    EXPECT_EQ(steps, 1) << "the first step runs inside the call";
    test.Step(3);
    EXPECT_EQ(steps, 4);
    object.Destroy();
    test.Step();  // the owner goes at the end of this frame, after the loop's step in it
    EXPECT_EQ(steps, 5);
    test.Step(3);
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(loop.IsDone()) << "the loop's frame goes with its owner";
}

TEST(TimedWaits, GameSecondsFollowScaledTime) {
    Testing::TestEngine test;
    AsyncClock frames(test.Engine());
    test.Engine().GetTime().timeScale = 0.5f;
    long resumedAt = -1;
    auto waitBody = [&]() -> Task<> {
        co_await frames.GameSeconds(0.25f);
        resumedAt = test.Frame();
    };
    auto wait = waitBody();
    test.Step(29);
    EXPECT_EQ(resumedAt, -1);
    test.Step(1);  // 30 frames at half speed: a quarter of a second of game time
    EXPECT_EQ(resumedAt, 30);
}

}  // namespace
