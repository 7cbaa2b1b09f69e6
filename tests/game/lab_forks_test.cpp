// The solver's copies of the game: the pool waits on whichever copy is done first.
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/lab/forks.h"

namespace Orvane::Splotter::Lab {
namespace {

// A copy that reports only once the test writes to its gate: it stays busy until released.
struct Gate {
    Gate() { EXPECT_EQ(::pipe(fds), 0); }
    ~Gate() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::string Wait() const {
        char c = 0;
        return ::read(fds[0], &c, 1) == 1 ? std::string("released ") + c : "gate broken";
    }
    void Open(char c) const { ASSERT_EQ(::write(fds[1], &c, 1), 1); }
    int fds[2] = {-1, -1};
};

TEST(CopiesOfTheGame, TheFirstDoneIsFoundWhileAnOlderCopyIsStillBusy) {
    Gate first, third;
    CopyInFlight busy([&] { return first.Wait(); });
    CopyInFlight quick([] { return std::string("quick"); });
    CopyInFlight later([&] { return third.Wait(); });
    EXPECT_EQ(CopyInFlight::FirstDone({&busy, &quick, &later}), 1u);
    EXPECT_EQ(quick.Finish(), "quick");

    third.Open('c');
    EXPECT_EQ(CopyInFlight::FirstDone({&busy, &later}), 1u);
    EXPECT_EQ(later.Finish(), "released c");
    first.Open('a');
    EXPECT_EQ(CopyInFlight::FirstDone({&busy}), 0u);
    EXPECT_EQ(busy.Finish(), "released a");
}

TEST(CopiesOfTheGame, ACopyThatDiesIsDoneAndReportsNothing) {
    Gate gate;
    CopyInFlight busy([&] { return gate.Wait(); });
    CopyInFlight dies([]() -> std::string { ::_exit(3); });
    EXPECT_EQ(CopyInFlight::FirstDone({&busy, &dies}), 1u);
    EXPECT_EQ(dies.Finish(), std::nullopt);
    gate.Open('x');
    EXPECT_EQ(busy.Finish(), "released x");
}

}  // namespace
}  // namespace Orvane::Splotter::Lab
