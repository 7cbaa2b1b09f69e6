// A tween kept and restarted, as the game's repeated animations do, allocates nothing once made:
// not its run on the runner's list, not its place on its owner's link, not its callbacks.

#include <gtest/gtest.h>

#include "main_thread_allocations.h"
#include "platform/tween/tween.h"
#include "support/harness.h"

namespace {

TEST(TweenRestart, AllocatesNothingHoweverOftenItRuns) {
    Testing::TestEngine test;
    auto& ball = test.Engine().Scenes().Persistent().CreateObject("Ball");
    Platform::TweenFactory tweens(test.Engine());
    int arrivals = 0;
    auto move = tweens.MoveAtSpeed(ball.GetTransform(), {0, 0, 1}, 60.0f);
    move->OnComplete([&arrivals] { ++arrivals; });
    test.Engine().Step(1.0f / 60.0f);
    test.Engine().Step(1.0f / 60.0f);
    const long before = Testing::MainThreadAllocations();
    for (int run = 0; run < 2000; ++run) {
        move->SetEndValue({0, 0, float(run % 2)})->Restart()->OnComplete([&arrivals] { ++arrivals; });
        test.Engine().Step(1.0f / 60.0f);
        test.Engine().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(Testing::MainThreadAllocations() - before, 0);
    EXPECT_EQ(arrivals, 2001);
}

}  // namespace
