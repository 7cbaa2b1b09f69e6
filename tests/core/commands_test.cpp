// Command sequences bound to signals: order, interleaving, cancel, holds, errors, the firing signal.

#include <gtest/gtest.h>

#include <thread>

#include "platform/async/next_frame_helper.h"
#include "support/harness.h"

namespace {

using namespace Corvid;
using Platform::LogLevel;

// Runs command sequences bound to signals, then tests the waits they rest on. In the CommandsTest
// cases, Boot builds an application whose module binds the fixture's journal and hold plan,
// declares Fired and Other, and then runs the test's own bindings. Commands append to the journal,
// so the order of its lines shows what ran and when. Fire carries a sequence to its first wait
// before it returns, and Step lets waiting sequences go on. The Waits tests use a bare engine and
// check frame numbers and the queue of next-frame jobs.
struct Fired {
    // Goes into the journal tags so that interleaved sequences can be told apart: Fired{10} seen
    // by RecordAcrossFrame<1> gives "1/10".
    int value = 0;
};
struct Other {};

// What the commands did, in order; shared through the container.
struct Journal {
    std::vector<std::string> lines;
};

// The Id makes each instantiation its own type, so one chain can name several and the cancel
// warning can list them as Record<2>, Record<3>. Execute returns a completed task, so the next
// command runs within the same Fire call.
template <int Id>
class Record final : public Command {
public:
    explicit Record(Journal& journal) : journal(journal) {}

protected:
    Task<> Execute() override {
        journal.lines.push_back("run " + std::to_string(Id));
        return Task<>::Completed();
    }

private:
    Journal& journal;
};

// Gets the firing signal through its constructor, next to the journal. The tag is a local built
// before the wait, so the "end" line shows the value read at the start and does not read the
// signal again.
template <int Id>
class RecordAcrossFrame final : public Command {
public:
    RecordAcrossFrame(Journal& journal, const Fired& signal) : journal(journal), signal(signal) {}

protected:
    Task<> Execute() override {
        auto tag = std::to_string(Id) + "/" + std::to_string(signal.value);
        journal.lines.push_back("begin " + tag);
        // Zero seconds still suspends until the next frame, which puts "begin" and "end" in
        // different frames.
        co_await Platform::AsyncTools::Seconds(0);
        journal.lines.push_back("end " + tag);
    }

private:
    Journal& journal;
    const Fired& signal;
};

// Cancels from inside Execute and still returns a completed task, so it is the cancel and not a
// pending task that keeps the later commands from running.
class CancelHere final : public Command {
public:
    explicit CancelHere(Journal& journal) : journal(journal) {}

protected:
    Task<> Execute() override {
        journal.lines.push_back("cancel");
        Cancel();
        return Task<>::Completed();
    }

private:
    Journal& journal;
};

// Execute is no coroutine here, so the exception leaves the call itself before there is a task to
// carry it. ThrowsAfterFrame covers the other way.
class Throws final : public Command {
protected:
    Task<> Execute() override { throw std::runtime_error("boom in command"); }
};

// The throw comes after a suspension, when Fire has already returned, so the failure has to reach
// the sequence through the task.
class ThrowsAfterFrame final : public Command {
protected:
    Task<> Execute() override {
        co_await Platform::AsyncTools::Seconds(0);
        throw std::runtime_error("boom after a frame");
    }
};

// A command that holds its sequence on a completion source the test keeps, or not at all.
struct HoldPlan {
    // When false, Execute ends without awaiting the source and the sequence goes on within the
    // Fire call.
    bool hold = false;
    bool releaseInside = false;  // the source is completed before the command awaits it
    Platform::CompletionSource<> release;
};

// Keeps a reference to the fixture's plan, so the test can complete the source while the command
// is suspended on it.
class Held final : public Command {
public:
    Held(HoldPlan& plan, Journal& journal) : plan(plan), journal(journal) {}

protected:
    Task<> Execute() override {
        journal.lines.push_back("held");
        if (plan.releaseInside) {
            plan.release.TrySetResult();
            plan.release.TrySetResult();  // a second release does nothing
        }
        // With releaseInside the source is already completed at this point, so awaiting it does
        // not hold the sequence.
        if (plan.hold) co_await plan.release.Task();
    }

private:
    HoldPlan& plan;
    Journal& journal;
};

class CommandsTest : public ::testing::Test {
protected:
    // Replaces the fixture's application with one whose module runs the given bindings. Both
    // lambdas copy bind, so neither depends on this call's parameter still being there. Journal
    // and plan are members, so their contents carry over from one Boot to the next.
    template <class Bind>
    void Boot(Bind bind) {
        Corvid::AutoInstalledModules modules;
        modules.Add([this, bind] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->install = [this, bind](AppContainer& c) {
                c.Bind<Journal>().FromInstance(journal);
                c.Bind<HoldPlan>().FromInstance(plan);
                // Both signals are declared before bind runs, so a test's bindings can count on
                // them. A further signal, such as Ready, has to be declared in the test's own
                // bind.
                auto& bus = c.Resolve<Platform::SignalBus>();
                bus.DeclareSignal<Fired>();
                bus.DeclareSignal<Other>();
                bind(c);
            };
            return module;
        });
        app = std::make_unique<Testing::TestApp>(std::move(modules));
    }

    Journal journal;
    HoldPlan plan;
    Platform::LogCapture log;
    // Declared last and so destroyed first: the commands it holds refer to journal and plan, and
    // log is still capturing while it goes.
    std::unique_ptr<Testing::TestApp> app;
};

// There is no Step here: all three commands have to finish before Fire returns.
TEST_F(CommandsTest, OneFiringRunsTheListInOrderWithinTheCall) {
    Boot([](AppContainer& c) { c.BindSignalToCommand<Fired>().To<Record<1>>().To<Record<2>>().To<Record<3>>(); });
    app->Bus().Fire(Fired{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1", "run 2", "run 3"}));
    EXPECT_EQ(app->Bus().SubscriberCount<Fired>(), 1u) << "a chain makes exactly one wrapper";
}

// Neither sequence waits for the other. The first Fire returns at the wait of its first command,
// so the second starts while the first is still suspended.
TEST_F(CommandsTest, TwoFiringsInterleaveAtTheirWaitsAndEachSeesItsOwnSignal) {
    Boot([](AppContainer& c) { c.BindSignalToCommand<Fired>().To<RecordAcrossFrame<1>>().To<Record<2>>(); });
    app->Bus().Fire(Fired{10});
    app->Bus().Fire(Fired{20});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin 1/10", "begin 1/20"}));
    // Both commands finish before either sequence moves on. If a sequence went on inside its
    // command's resumption, the lines would read "end 1/10", "run 2", "end 1/20", "run 2".
    app->Step();
    // Each sequence goes on at the frame's drain point, in the order its command finished.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"begin 1/10", "begin 1/20", "end 1/10", "end 1/20", "run 2", "run 2"}));
}

// The warning names the cancelling command first and then lists what followed it in the chain.
// Record<1> is absent because it had already run.
TEST_F(CommandsTest, CancelStopsTheSequenceWithOneWarningListingEveryLaterCommand) {
    Boot([](AppContainer& c) {
        c.BindSignalToCommand<Fired>().To<Record<1>>().To<CancelHere>().To<Record<2>>().To<Record<3>>();
    });
    app->Bus().Fire(Fired{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1", "cancel"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Command: CancelHere was canceled. Commands:\nRecord<2>\nRecord<3>\nwere skipped"}));
}

TEST_F(CommandsTest, CommandsCompleteOrHoldTheirSequenceAsTheyAsk) {
    struct Case {
        const char* name;
        bool hold, releaseInside, releaseLater, expectDoneAtOnce;
    };
    const Case cases[] = {
        {"no hold", false, false, false, true},
        {"holds on a source released inside Execute", true, true, false, true},
        {"holds on a source released from outside later", true, false, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal outlives each application, so lines of the previous case would otherwise
        // remain.
        journal.lines.clear();
        // A completion source completes once, so each case needs a fresh one. It is put in place
        // before Boot, and Held reads it through its reference.
        plan = {c.hold, c.releaseInside, {}};
        Boot([](AppContainer& container) { container.BindSignalToCommand<Fired>().To<Held>().To<Record<9>>(); });
        app->Bus().Fire(Fired{});
        // The last line is "run 9" only if the sequence got past Held inside Fire; a sequence
        // still held leaves "held" there.
        EXPECT_EQ(journal.lines.back() == "run 9", c.expectDoneAtOnce);
        if (c.releaseLater) {
            // Three frames pass to show that time alone does not release the command.
            app->Step(3);
            EXPECT_EQ(journal.lines.back(), "held") << "a held command holds its sequence";
            plan.release.TrySetResult();  // between frames: the sequence goes on at once
            EXPECT_EQ(journal.lines.back(), "run 9");
        }
        // The application goes before the next case replaces the plan and clears the journal,
        // since its commands refer to both.
        app.reset();
    }
}

struct LaterStep {};  // a plain tag: the face that names it needs nothing of core

// The chain names only the tag, and the command behind it is supplied by a separate call. That
// call may come after the chain is bound, as here, because the tag is looked up when the sequence
// reaches the step. So without a supplier "run 1" still appears and the failure comes after it.
TEST_F(CommandsTest, ASuppliedStepRunsWhatAHigherModuleSuppliedAndAnUnsuppliedOneFailsItsSequence) {
    Boot([](AppContainer& c) {
        c.BindSignalToCommand<Fired>().To<Record<1>>().To<Corvid::Supplied<LaterStep>>().To<Record<2>>();
        c.SupplyCommand<LaterStep, RecordAcrossFrame<7>>();
    });
    app->Bus().Fire(Fired{5});
    app->Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1", "begin 7/5", "end 7/5", "run 2"})) << "in its place, with the signal";
    app.reset();

    journal.lines.clear();
    Boot([](AppContainer& c) { c.BindSignalToCommand<Fired>().To<Record<1>>().To<Corvid::Supplied<LaterStep>>().To<Record<2>>(); });
    app->Bus().Fire(Fired{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1"}));
    // The log is not cleared between the two halves, so a count of exactly two also shows that the
    // supplied run logged no error.
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The second entry carries the detail, and it has to name the tag so that a reader can find
    // the step nobody supplied.
    EXPECT_NE(errors[1].find("LaterStep"), std::string::npos) << errors[1];
}

// Fired is bound twice, which makes two independent sequences. The first one's exception neither
// leaves Fire nor stops the second, so "run 3" follows "run 1".
TEST_F(CommandsTest, AThrowingCommandEndsOnlyItsOwnSequenceWithTwoErrorLogs) {
    Boot([](AppContainer& c) {
        c.BindSignalToCommand<Fired>().To<Record<1>>().To<Throws>().To<Record<2>>();
        c.BindSignalToCommand<Fired>().To<Record<3>>();
        c.BindSignalToCommand<Other>().To<ThrowsAfterFrame>().To<Record<4>>();
    });
    app->Bus().Fire(Fired{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1", "run 3"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Error occurred while processing command for signal: Fired. See next log for more details",
                                        "boom in command"}));

    // Cleared so that the list below holds only the errors of the second failure.
    log.Clear();
    app->Bus().Fire(Other{});
    // ThrowsAfterFrame is still suspended when Fire returns, so its errors appear only once this
    // frame has run.
    app->Step();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Error occurred while processing command for signal: Other. See next log for more details",
                                        "boom after a frame"}));
    EXPECT_EQ(journal.lines.back(), "run 3") << "Record<4> must not run after its sequence failed";
}

// Missing is not bound, so the container cannot supply the constructor argument of NeedsMissing.
// That fails like a throwing command: two error logs, and the rest of the sequence does not run.
TEST_F(CommandsTest, ACommandThatCannotBeCreatedFailsItsSequence) {
    struct Missing {};
    struct NeedsMissing final : Command {
        explicit NeedsMissing(Missing&) {}
        Task<> Execute() override { return Task<>::Completed(); }
    };
    Boot([](AppContainer& c) { c.BindSignalToCommand<Fired>().To<NeedsMissing>().To<Record<1>>(); });
    app->Bus().Fire(Fired{});
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The inner Fire is an ordinary nested call. "run 1" comes first, then the wrapper fires Other,
// which records "run 7" and suspends on its frame wait. Control returns to the first sequence for
// "run 2", and "run 8" needs the next frame.
TEST_F(CommandsTest, FiringFromInsideACommandRunsTheOtherSequenceUpToItsFirstWait) {
    Boot([](AppContainer& c) {
        c.BindSignalToCommand<Fired>().To<Record<1>>().To<SignalWrapper<Other>>().To<Record<2>>();
        c.BindSignalToCommand<Other>().To<Record<7>>().To<WaitFrameCommand>().To<Record<8>>();
    });
    app->Bus().Fire(Fired{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 1", "run 7", "run 2"}));
    app->Step();
    EXPECT_EQ(journal.lines.back(), "run 8");
}

// The fallback binding: the first module to fill a slot keeps it, whatever installs after.
TEST(AppContainerBindings, AFallbackBindsOnlyAnEmptySlot) {
    // The virtual destructor makes the type polymorphic, which the dynamic_cast checks below need
    // to tell which implementation was bound.
    struct ISlot {
        virtual ~ISlot() = default;
    };
    struct Network final : ISlot {};
    struct Fake final : ISlot {};
    struct None final : ISlot {};
    {
        AppContainer c;
        c.BindSingleUnlessBound<ISlot, Fake>();
        // The slot already holds Fake, so this second fallback changes nothing.
        c.BindSingleUnlessBound<ISlot, None>();
        EXPECT_NE(dynamic_cast<Fake*>(&c.Resolve<ISlot>()), nullptr);
    }
    {
        AppContainer c;
        // An ordinary binding fills the slot too, so the fallback after it is ignored.
        c.Bind<ISlot, Network>().AsSingle();
        c.BindSingleUnlessBound<ISlot, Fake>();
        EXPECT_NE(dynamic_cast<Network*>(&c.Resolve<ISlot>()), nullptr) << "one binding, the network's";
    }
}

// Fires Other and holds its sequence until Ready, as a row that asks another row for a result does.
struct Ready {};
class AskOtherAndHold final : public Command {
public:
    explicit AskOtherAndHold(Platform::SignalBus& bus) : bus(bus) {}

protected:
    Task<> Execute() override {
        // Taken before firing: if the other row fired Ready within the Fire call, a wait asked for
        // afterwards would miss it.
        auto ready = bus.Next<Ready>();
        bus.Fire(Other{});
        co_await ready;
    }

private:
    Platform::SignalBus& bus;
};

// On Step the Other row resumes and fires Ready, which completes the wait of the Fired row. The
// released row does not cut in: Record<2> runs first because its own sequence can still go on
// synchronously, and Record<1> follows.
TEST_F(CommandsTest, ARowReleasedByAnotherGoesOnAfterTheOtherRowsSynchronousSteps) {
    Boot([](AppContainer& c) {
        c.Resolve<Platform::SignalBus>().DeclareSignal<Ready>();
        c.BindSignalToCommand<Fired>().To<AskOtherAndHold>().To<Record<1>>();
        c.BindSignalToCommand<Other>().To<WaitFrameCommand>().To<SignalWrapper<Ready>>().To<Record<2>>();
    });
    app->Bus().Fire(Fired{});
    // Both rows are suspended here, one on Ready and the other on the next frame.
    EXPECT_TRUE(journal.lines.empty());
    app->Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"run 2", "run 1"})) << "the released row goes on after the releasing row's steps";
}

TEST(Waits, ZeroOrNegativeSecondsResumeOnTheNextFrameNeverTheSame) {
    for (float seconds : {0.0f, -1.0f, -0.001f}) {
        SCOPED_TRACE(seconds);
        Testing::TestEngine test;
        long resumedAt = -1;
        // The captures live in the closure and not in the coroutine's frame, so wait has to stay
        // in scope until its task is done.
        auto wait = [&]() -> Platform::Task<> {
            co_await Platform::AsyncTools::Seconds(seconds);
            resumedAt = Platform::Time::FrameCount();
        };
        test.Step();  // inside frame 1's aftermath
        long askedAt = test.Frame();
        auto task = wait();
        // The coroutine has run to its wait inside the call; the untouched -1 shows that it was
        // not resumed on the spot.
        EXPECT_EQ(resumedAt, -1);
        test.Step();
        EXPECT_TRUE(task.IsDone());
        // One step had been taken, so the wait is asked for in frame 1 and has to resume in frame
        // 2, whichever of the three values was passed.
        EXPECT_EQ(resumedAt, askedAt + 1);
    }
}

// Each step advances engine time by 1/60 s, so 29 steps give about 0.483 s and the thirtieth
// reaches 0.5 s. The steps run without sleeping, so a wait on the wall clock would not be due yet.
TEST(Waits, PositiveSecondsFollowEngineTimeNotTheWallClock) {
    Testing::TestEngine test;
    bool done = false;
    auto wait = [&]() -> Platform::Task<> {
        co_await Platform::AsyncTools::Seconds(0.5f);
        done = true;
    };
    auto task = wait();
    test.Step(29);  // 29/60 s
    EXPECT_FALSE(done);
    test.Step(1);
    EXPECT_TRUE(done);
}

TEST(Waits, AnAsyncOperationThatIsAlreadyDoneCompletesWithoutQueuing) {
    Testing::TestEngine test;
    bool done = false;
    auto wait = [&]() -> Platform::Task<> {
        co_await Platform::AsyncTools::Operation(Platform::AsyncOperation::Done());
        done = true;
    };
    auto task = wait();
    EXPECT_TRUE(done);
    // An empty queue shows that the finished operation did not go through a next-frame job on its
    // way.
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u);
}

TEST(Waits, ALimitCountsFramesAndAStoppedOneStopsChecking) {
    using namespace std::chrono_literals;
    Testing::TestEngine test;
    auto due = Platform::AsyncTools::Limit(500ms);
    test.Step(29);  // 29/60 s
    EXPECT_FALSE(due.IsDone());
    test.Step(1);
    EXPECT_TRUE(due.IsDone());
    // A limit that has been reached no longer queues its check for the next frame.
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u);

    std::stop_source stop;
    auto abandoned = Platform::AsyncTools::Limit(500ms, stop.get_token());
    test.Step();
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 1u);  // one check a frame while it matters
    stop.request_stop();
    // The stop is noticed by the check already queued, so it takes one more frame for the queue to
    // become empty.
    test.Step();
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u);
    // Sixty frames are twice the limit, so the task staying undone shows that a stopped limit does
    // not complete late either.
    test.Step(60);
    EXPECT_FALSE(abandoned.IsDone());
}

// Jobs a and b were queued before the first step and run in frame 1. Job c is queued while a runs,
// with b still to come, and yet it waits for frame 2, so a job that queues itself again cannot
// keep one frame busy for good.
TEST(Waits, NextFrameJobsQueuedDuringAnUpdateWaitForTheFollowingFrame) {
    Testing::TestEngine test;
    std::vector<std::string> order;
    Platform::NextFrameHelper::Enqueue([&] {
        order.push_back("a@" + std::to_string(Platform::Time::FrameCount()));
        Platform::NextFrameHelper::Enqueue([&] { order.push_back("c@" + std::to_string(Platform::Time::FrameCount())); });
    });
    Platform::NextFrameHelper::Enqueue([&] { order.push_back("b@" + std::to_string(Platform::Time::FrameCount())); });
    test.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a@1", "b@1", "c@2"}));
}

}  // namespace
