/*
 * Checks the tween library by running a real test engine in fixed steps and comparing values,
 * callbacks and handles at known moments. A test makes tweens through the Tweens factories, moves
 * time on with Frames, then reads the captured variable, the object's transform or the tween
 * handle. Expected numbers follow from the frame count: elapsed time over duration, put through
 * the ease. Linear is chosen where a value partway through is asserted. Lambdas capture test
 * locals by reference, so a tween must not be stepped once those locals have gone out of scope.
 */
#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/tween/tween.h"
#include "support/harness.h"

using namespace Platform;

namespace {

// Steps of an eighth of a second are exact in binary, so "ends on step k" can be asserted exactly.
constexpr float Step = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    // Advances n engine steps, so Frames(4) is exactly 0.5 s of unscaled time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) test.Engine().Step(Step);
    }
    GameObject& NewObject(const char* name = "Thing") { return test.Engine().Scenes().Persistent().CreateObject(name); }

    Testing::TestEngine test;
};

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValueAtTheEndOfItsDuration) {
    // Walks the enum by number from 0 up to InOutBounce, so an ease whose value lies above
    // InOutBounce is not covered here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);

        float value = -1.0f;
        int completions = 0;
        // The callbacks refer to locals of this loop pass, so the tween has to end within the
        // pass. Its 0.5 s takes four frames, and six are run.
        Tweens::Value(2.0f, 10.0f, 0.5f, [&](float v) { value = v; })->SetEase(ease)->OnComplete([&] { ++completions; });
        Frames(3);  // 0.375 s of 0.5
        EXPECT_EQ(completions, 0);
        // Only inequality is checked because an overshooting ease can already be above 10 at three
        // quarters of its time.
        EXPECT_NE(value, 10.0f);
        Frames(1);
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completions, 1);
        // Further frames after the end show that the completion callback does not run a second
        // time.
        Frames(2);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CurvesHaveTheirShapeBetweenTheEnds) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    // At half time InQuad gives 0.5 * 0.5 = 0.25, and OutQuad is its mirror, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);    // pulls back before going
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);   // overshoots before settling
    // 1 / 2.75 is where the first bounce touches the end value: 7.5625 * t * t is exactly 1 there,
    // since 2.75 squared is 7.5625.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndItsLeftoverCarriesIntoTheTween) {
    float value = 0.0f;
    auto tween = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; });
    // The delay is one and a half steps, so it runs out in the middle of the second frame. The
    // 0.0625 s left over is a quarter of the 0.25 s duration, which is why the value is then 0.25
    // and not 0.
    tween->SetEase(Ease::Linear)->SetDelay(0.1875f);
    Frames(1);
    EXPECT_EQ(value, 0.0f);
    Frames(1);  // 0.25 elapsed: 0.0625 into the tween
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Four frames are 0.5 s. Less the delay that leaves 0.3125 s, past the duration, and the value
    // stops at the end instead of running beyond it.
    Frames(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, KillStopsInPlaceWhileCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> end;
        float expectedValue;
        int expectedCompletions;
    };
    // Each case ends the tween halfway, at 0.25 s of 0.5 s. A plain Kill leaves the value at 0.5
    // and skips OnComplete; the other two write 1.0 and run it once.
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, 0.5f, 0},
        {"Kill(complete)", [](Tween& t) { t.Kill(true); }, 1.0f, 1},
        {"Complete", [](Tween& t) { t.Complete(); }, 1.0f, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        int completions = 0, kills = 0;
        auto tween = Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; });
        tween->SetEase(Ease::Linear)->OnComplete([&] { ++completions; })->OnKill([&] { ++kills; });
        Frames(2);
        c.end(*tween);
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_FALSE(tween->IsActive());
        Frames(4);  // an ended tween never steps again
        // Ending a tween again has no effect: neither the value nor the counters change. OnKill
        // has run once in all three cases, so completing a tween runs it as well.
        tween->Kill();
        tween->Complete();
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenTest, DestroyingTheOwnerStopsItsTweens) {
    auto& ball = NewObject("Ball");
    auto& sleeper = NewObject("Sleeper");
    sleeper.SetActive(false);  // never woke: its link gets no OnDestroy, only its destructor
    bool completed = false;
    auto move = Tweens::Move(ball.GetTransform(), {8, 0, 0}, 1.0f);
    move->SetEase(Ease::Linear)->OnComplete([&] { completed = true; });
    auto grow = Tweens::Scale(sleeper.GetTransform(), 3.0f, 1.0f);
    // Has no owner, so destroying the objects must not touch it. It needs eight frames and gets
    // twelve in this test.
    auto unrelated = Tweens::Value(0, 1, 1.0f, [](float) {});
    Frames(2);
    EXPECT_FLOAT_EQ(ball.GetTransform().localPosition.x, 2.0f);

    // Destroy only marks the object here. The transform can still be read until the next frame
    // frees it, and after Frames(10) only the tween handles may be used.
    ball.Destroy();
    sleeper.Destroy();
    move->Advance(0.25f);  // marked destroyed: the next step ends it without writing
    EXPECT_FALSE(move->IsActive());
    EXPECT_FLOAT_EQ(ball.GetTransform().localPosition.x, 2.0f);
    Frames(10);  // the objects are freed at the end of the first of these frames
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(grow->IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(unrelated->IsComplete());
    EXPECT_EQ(move->Owner(), nullptr);
}

TEST_F(TweenTest, KillByOwnerEndsOnlyThatOwnersTweens) {
    auto& a = NewObject("A");
    auto& b = NewObject("B");
    auto& group = a.AddComponent<CanvasGroup>();
    auto ta = Tweens::LocalMove(a.GetTransform(), {1, 1, 1}, 1.0f);
    Tweens::Fade(group, 0.0f, 1.0f);  // linked to the group's object
    auto tb = Tweens::LocalMove(b.GetTransform(), {1, 1, 1}, 1.0f);
    // Counts the tweens it ended: the move on a's transform and the fade linked through the group.
    // The true flag completes them, so both targets hold their end values without a frame being
    // run.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    EXPECT_EQ(a.GetTransform().localPosition, glm::vec3(1));
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(tb->IsActive());
    EXPECT_EQ(Tweens::Kill(a), 0);

    // Relinked to b: a's destruction leaves it alone, b's ends it.
    auto relinked = Tweens::Value(0, 1, 1.0f, [](float) {});
    // A tween has one link, and the later SetLink replaces the earlier one.
    relinked->SetLink(a)->SetLink(b);
    a.Destroy();
    Frames(2);
    EXPECT_TRUE(relinked->IsActive());
    b.Destroy();
    // Only 0.375 s of the tween's 1 s has passed by now, so it is b's destruction that ends it and
    // not its duration.
    Frames(1);
    EXPECT_FALSE(relinked->IsActive());
}

TEST_F(TweenTest, SequencePlaysGroupsInOrderWithIntervalsCallbacksAndJoins) {
    auto& ball = NewObject();
    std::vector<std::string> events;
    // Timeline: move and scale start together at 0, the callback comes at 0.5 s when the longer of
    // them ends, the interval lasts until 0.75 s, and the last move ends at 1.0 s, which is eight
    // frames.
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::LocalMove(ball.GetTransform(), {1, 0, 0}, 0.25f)->SetEase(Ease::Linear))
        ->Join(Tweens::Scale(ball.GetTransform(), 2.0f, 0.5f)->SetEase(Ease::Linear))
        ->AppendCallback([&] { events.push_back("after move and scale"); })
        ->AppendInterval(0.25f)
        ->Append(Tweens::LocalMove(ball.GetTransform(), {1, 4, 0}, 0.25f)->SetEase(Ease::Linear));
    seq->OnComplete([&] { events.push_back("done"); });

    Frames(2);  // the joined scale (0.5 s) holds the group after the move (0.25 s)
    EXPECT_EQ(ball.GetTransform().localPosition, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(ball.GetTransform().localScale.x, 1.5f);
    EXPECT_TRUE(events.empty());
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"after move and scale"});
    Frames(2);  // the interval
    EXPECT_EQ(ball.GetTransform().localPosition.y, 0.0f);
    // 0.875 s is halfway through the last move, so y is half of 4.
    Frames(1);
    EXPECT_FLOAT_EQ(ball.GetTransform().localPosition.y, 2.0f);
    Frames(1);
    EXPECT_EQ(ball.GetTransform().localPosition, glm::vec3(1, 4, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"after move and scale", "done"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletingASequenceFinishesEveryStepAndKillingItStopsThem) {
    auto& ball = NewObject();
    int calls = 0;
    auto seq = Tweens::Sequence();
    auto first = Tweens::LocalMove(ball.GetTransform(), {3, 0, 0}, 1.0f);
    seq->Append(first)->AppendCallback([&] { ++calls; })->Append(Tweens::Scale(ball.GetTransform(), 5.0f, 1.0f));
    // No frame has run yet, so even steps that never started are brought to their end, and the
    // callback between them runs once.
    seq->Complete();
    EXPECT_EQ(ball.GetTransform().localPosition.x, 3.0f);
    EXPECT_EQ(ball.GetTransform().localScale.x, 5.0f);
    EXPECT_EQ(calls, 1);

    auto other = Tweens::Sequence();
    auto step = Tweens::Value(0, 1, 1.0f, [](float) {});
    other->Append(step);
    Frames(1);
    // The step is 0.125 s into its 1 s when the sequence is killed. It ends with the sequence but
    // does not count as complete.
    other->Kill();
    EXPECT_FALSE(step->IsActive());
    EXPECT_FALSE(step->IsComplete());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScaleAndSpeedBasedOnesTakeDistanceOverSpeed) {
    auto& ball = NewObject();
    Time::SetTimeScale(0.0f);
    float scaled = 0.0f, real = 0.0f;
    Tweens::Value(0, 1, 0.25f, [&](float v) { scaled = v; });
    Tweens::Value(0, 1, 0.25f, [&](float v) { real = v; })->SetUnscaled();
    Frames(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(real, 1.0f);
    // The time scale is static and outlives the first half of the test; left at 0, the move below
    // would never advance. EXPECT does not return on failure, so this line is reached even when a
    // check above fails.
    Time::SetTimeScale(1.0f);

    ball.GetTransform().localPosition = {0, 0, 0};
    auto move = Tweens::MoveAtSpeed(ball.GetTransform(), {0, 0, 10}, 20.0f);  // 10 units at 20/s: half a second
    Frames(3);
    EXPECT_TRUE(move->IsActive());
    EXPECT_FLOAT_EQ(move->Duration(), 0.5f);
    Frames(1);
    EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(0, 0, 10));
}

TEST_F(TweenTest, YoyoLoopsComeBackAndATweenMadeMidFrameWaitsForTheNextFrame) {
    float value = -1.0f;
    // The loop count includes the first pass: two frames up to 1, two frames back to 0. The third
    // frame is therefore halfway down.
    Tweens::Value(0, 1, 0.25f, [&](float v) { value = v; })->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    Frames(2);
    EXPECT_EQ(value, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frames(1);
    EXPECT_EQ(value, 0.0f);

    // Created from a delayed call that runs inside a frame: its first step is the following frame.
    float late = -1.0f;
    Tweens::DelayedCall(0.0f, [&] {
        Tweens::Value(0, 1, 0.5f, [&](float v) { late = v; })->SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_EQ(late, -1.0f);
    // One step of a 0.5 s tween gives 0.25. Had it also been stepped in the frame that made it,
    // the value would be 0.5.
    Frames(1);
    EXPECT_FLOAT_EQ(late, 0.25f);
}

TEST_F(TweenTest, ARestartedTweenPlaysAgainFromItsStartOnceAFrameAndStillDiesWithItsOwner) {
    float value = -1.0f;
    int kills = 0;
    auto tween = Tweens::Value(0, 1, 0.5f, [&](float v) { value = v; });
    tween->SetEase(Ease::Linear)->OnKill([&] { ++kills; });
    Frames(4);
    ASSERT_TRUE(tween->IsComplete());
    EXPECT_EQ(kills, 1);

    bool again = false;
    tween->Restart();
    EXPECT_EQ(kills, 1);  // an ended tween has no kill to run
    tween->Restart()->OnComplete([&] { again = true; });  // twice before a frame: still stepped once a frame
    tween->OnKill([&] { ++kills; });
    EXPECT_TRUE(tween->IsActive());
    Frames(1);
    // Being stepped twice in this frame would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween->Restart();  // mid-run: the run is killed, and the next frame starts over
    // One more than before, although OnKill was set both before the first end and after the
    // restart: a run does not call two handlers.
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(again);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.25f);

    // A speed-based move measures each start's own distance.
    auto& ball = NewObject("Ball");
    auto move = Tweens::MoveAtSpeed(ball.GetTransform(), {0, 0, 2}, 8.0f);
    move->SetEase(Ease::Linear);
    Frames(3);
    ASSERT_EQ(ball.GetTransform().Position(), glm::vec3(0, 0, 2));
    // The object is at z = 2 now, so the new distance is 4 units and at 8 per second takes 0.5 s.
    // One frame then covers 1 unit and reaches z = 3.
    move->SetEndValue({0, 0, 6})->Restart();
    Frames(1);
    EXPECT_FLOAT_EQ(move->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, 3.0f);

    // Its link let go of it while it was ended (another tween was linked meanwhile); restarted, the
    // owner's end still ends it.
    Frames(4);
    Tweens::Scale(ball.GetTransform(), 2.0f, 0.25f);
    // From z = 6 back to 0 takes 0.75 s, or six frames. Only two are run below, so the tween
    // cannot have ended by itself.
    move->SetEndValue({0, 0, 0})->Restart();
    ball.Destroy();
    Frames(2);
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(move->Owner(), nullptr);
}

}  // namespace
