/*
 * Hands work from any thread to the thread that built the dispatcher: posts gather in a locked
 * list, which is taken whole and run in order.
 */
#include "platform/async/dispatcher.h"

namespace Platform {

MainThreadDispatcher::MainThreadDispatcher() : mainThread(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
    }
    posted.notify_all();
}

void MainThreadDispatcher::AwaitExpected(std::chrono::duration<double> limit) {
    if (expected.load() == 0) return;
    std::unique_lock lock(mutex);
    // The predicate catches work posted before the wait began and ignores spurious wake-ups.
    posted.wait_for(lock, limit, [this] { return !pending.empty(); });
}

void MainThreadDispatcher::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Swapped out so that jobs run without the lock; a job that posts again lands in the next
        // batch.
        batch.swap(pending);
    }
    for (auto& work : batch) work();
}

bool MainThreadDispatcher::IsMainThread() const { return std::this_thread::get_id() == mainThread; }

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex);
    return pending.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(mutex);
    pending.clear();
}

}  // namespace Platform
