#pragma once
// A small fixed pool of worker threads for save packing and other off-frame work.
// Built with SPLOTTER_NO_THREADS (the browser page has one thread) it starts none: queued work runs
// on the main thread when the frame loop calls RunPending between frames, or in WaitIdle.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

class ThreadPool {
public:
    explicit ThreadPool(unsigned threads = 2);
    ~ThreadPool();  // finishes queued work, then joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Queue(std::function<void()> work);
    void WaitIdle();  // blocks until the queue is empty and no worker is busy
    std::size_t RunPending();  // with no threads: runs the queue, work queued meanwhile included, and
                               // says how many pieces ran; with threads: nothing (0)

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> workers;
    unsigned busy = 0;
    bool stopping = false;
};

}  // namespace Platform
