/*
 * Runs queued callables first in, first out: on worker threads or, without threads, on whichever
 * thread calls RunPending, WaitIdle or the destructor. With threads, Queue wakes a worker sleeping
 * in Run, and one mutex guards the queue, the busy count and the stop flag. An exception derived
 * from std::exception is logged and the next piece goes on.
 */
#include "platform/async/thread_pool.h"

#include "platform/log/log.h"

namespace Platform {

#ifndef SPLOTTER_NO_THREADS

ThreadPool::ThreadPool(unsigned threads) {
    // With no worker, queued work would never run and WaitIdle would block for good.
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

std::size_t ThreadPool::RunPending() { return 0; }

void ThreadPool::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // The queue is empty here only when stopping, so work queued before shutdown still
            // runs.
            if (queue.empty()) return;
            work = std::move(queue.front());
            queue.pop_front();
            // Counted under the same lock that popped the work, so WaitIdle cannot see an empty
            // queue and no busy worker while it is in hand.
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

#else  // SPLOTTER_NO_THREADS

ThreadPool::ThreadPool(unsigned) {}

ThreadPool::~ThreadPool() { (void)RunPending(); }

void ThreadPool::Queue(std::function<void()> work) { queue.push_back(std::move(work)); }

void ThreadPool::WaitIdle() { (void)RunPending(); }

std::size_t ThreadPool::RunPending() {
    // One at a time off the front: a piece of work may queue more, which runs in this same call.
    std::size_t ran = 0;
    for (; !queue.empty(); ++ran) {
        auto work = std::move(queue.front());
        queue.pop_front();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    return ran;
}

#endif

}  // namespace Platform
