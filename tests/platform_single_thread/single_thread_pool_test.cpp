// The pool with no threads: work waits in the queue until the frame loop (RunPending) or a waiter
// (WaitIdle, the destructor) runs it on the calling thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/async/thread_pool.h"
#include "platform/log/log.h"

namespace Platform {
namespace {

TEST(SingleThreadPool, WorkWaitsForTheFrameLoopThenRunsInOrderWithWhatItQueuesOnTheCallingThread) {
    ThreadPool pool;
    std::vector<std::string> ran;
    const auto caller = std::this_thread::get_id();
    pool.Queue([&] {
        ran.push_back("first");
        pool.Queue([&] { ran.push_back("queued by first"); });
    });
    pool.Queue([&] { ran.push_back(std::this_thread::get_id() == caller ? "second, here" : "second, elsewhere"); });
    EXPECT_TRUE(ran.empty()) << "queued work ran before the frame loop asked";
    EXPECT_EQ(pool.RunPending(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second, here", "queued by first"}));
    EXPECT_EQ(pool.RunPending(), 0u);
}

TEST(SingleThreadPool, AFailingPieceIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    ThreadPool pool;
    bool after = false;
    pool.Queue([] { throw std::runtime_error("packing failed"); });
    pool.Queue([&] { after = true; });
    EXPECT_EQ(pool.RunPending(), 2u);
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"packing failed"});
}

// A waiter on this thread would wait forever for a thread that does not exist: waiting runs the work.
TEST(SingleThreadPool, WaitingAndDestroyingRunWhatIsQueued) {
    int ran = 0;
    {
        ThreadPool pool;
        pool.Queue([&] { ++ran; });
        pool.WaitIdle();
        EXPECT_EQ(ran, 1);
        pool.Queue([&] { ++ran; });
    }
    EXPECT_EQ(ran, 2) << "the destructor left queued work unrun";
}

}  // namespace
}  // namespace Platform
