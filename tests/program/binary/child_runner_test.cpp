// The harness's child runner, which every run of the binary goes through: arguments reach the child
// as they are, the test's environment entries win over inherited ones, and a hang is cut at the limit.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;

TEST(ChildRunner, PassesArgumentsAsTheyAreAndReplacesInheritedEnvironment) {
    setenv("CHILD_RUNNER_INHERITED", "parent", 1);
    setenv("CHILD_RUNNER_REMOVED", "parent", 1);
    auto run = Testing::RunChild({"sh", "-c", "echo \"[$1] $CHILD_RUNNER_INHERITED ${CHILD_RUNNER_REMOVED-unset}\"; exit 3", "sh",
                                  "two words; $HOME"},
                                 {.environment = {"CHILD_RUNNER_INHERITED=child", "CHILD_RUNNER_REMOVED="}});
    unsetenv("CHILD_RUNNER_INHERITED");
    unsetenv("CHILD_RUNNER_REMOVED");
    EXPECT_EQ(run.output, "[two words; $HOME] child unset\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_FALSE(run.timedOut);
}

TEST(ChildRunner, AHangIsKilledAtTheLimitAndAQuitIsAskedAfterTheAwaitedLine) {
    auto hung = Testing::RunChild({"sh", "-c", "echo started; exec sleep 600"}, {.limit = 2s});
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.exitCode, -1);
    EXPECT_EQ(hung.output, "started\n") << "what it printed before the kill is kept";

    // SIGTERM once "ready" is printed: the trap answers it, well inside the limit.
    auto asked = Testing::RunChild({"sh", "-c", "trap 'echo quitting; exit 0' TERM; echo ready; while :; do sleep 0.01; done"},
                                   {.limit = 60s, .quitAfter = "ready"});
    EXPECT_FALSE(asked.timedOut) << asked.output;
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_EQ(asked.output, "ready\nquitting\n");
}

}  // namespace
