// The routine runner for services: first step inside the call, one step a frame, stopped by handle
// or with its object.

#include <gtest/gtest.h>

#include "core/utils/coroutine_runner.h"
#include "support/harness.h"

namespace {

Platform::Routine Count(int& steps) {
    for (;;) {
        ++steps;
        co_yield Platform::WaitNextFrame{};
    }
}

TEST(CoroutineProvider, StepsRoutinesUntilStoppedOrUntilItsObjectGoes) {
    Testing::TestEngine test;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Coroutines");
    Corvid::ICoroutineProvider& provider = object.AddComponent<Corvid::CoroutineProvider>(test.Engine().Scenes(), test.Engine().GetTime());
    int stopped = 0, kept = 0;
    auto handle = provider.StartCoroutine(Count(stopped));
    provider.StartCoroutine(Count(kept));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(kept, 1);
    test.Step(2);
    provider.StopCoroutine(handle);
    test.Step(2);
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(kept, 5);
    object.Destroy();
    test.Step(2);
    EXPECT_EQ(kept, 5);
}

}  // namespace
