/*
 * Workers started in the constructor take jobs from one queue in the order they came and run them
 * outside the mutex, which guards queue, busy and stopping.
 */
#include "platform/async/thread_pool.h"

#include "platform/log/log.h"

namespace Platform {

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { Run(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& w : workers) w.join();
}

void ThreadPool::Queue(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    wake.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && busy == 0; });
}

void ThreadPool::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // An empty queue here means stopping is set, so jobs still queued at shutdown run
            // before the worker leaves.
            if (queue.empty()) return;
            work = std::move(queue.front());
            queue.pop_front();
            // Raised under the same lock as the pop; otherwise WaitIdle could see an empty queue
            // and no busy worker while this job is about to run.
            ++busy;
        }
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        {
            std::lock_guard lock(mutex);
            --busy;
        }
        idle.notify_all();
    }
}

}  // namespace Platform
