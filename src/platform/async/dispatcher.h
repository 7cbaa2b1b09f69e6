#pragma once
// The main thread's synchronisation context: worker threads post work that the frame loop runs.
//
// While the main thread awaits a post (an Expectation is held, e.g. by the config fetch's wait), a
// frame waits for it up to its own length of real time, so frame-stepped time never runs ahead of
// the outside thread it waits on: a fixed-step run's wait limit counted in frames is real time too.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Platform {

class MainThreadDispatcher {
public:
    MainThreadDispatcher();

    // Held while the main thread awaits work another thread will post.
    class [[nodiscard]] Expectation {
    public:
        explicit Expectation(MainThreadDispatcher& owner) : owner(&owner) { ++owner.expected; }
        Expectation(Expectation&& other) noexcept : owner(std::exchange(other.owner, nullptr)) {}
        Expectation& operator=(Expectation&&) = delete;
        ~Expectation() {
            if (owner) --owner->expected;
        }

    private:
        MainThreadDispatcher* owner;
    };
    Expectation Expect() { return Expectation(*this); }

    void Post(std::function<void()> work);  // from any thread
    void RunPending();                      // on the main thread, once per frame
    // Until work is posted or `limit` passes, when a post is expected and none is pending; else at once.
    void AwaitExpected(std::chrono::duration<double> limit);
    bool IsMainThread() const;
    std::thread::id MainThreadId() const { return mainThread; }
    size_t PendingCount() const;
    void Clear();

private:
    std::thread::id mainThread;
    mutable std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> pending;
    std::atomic<int> expected{0};
};

}  // namespace Platform
