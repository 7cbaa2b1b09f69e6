#pragma once
// The main thread's synchronisation context: worker threads post work that the frame loop runs.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

class MainThreadDispatcher {
public:
    MainThreadDispatcher();

    void Post(std::function<void()> work);  // from any thread
    void RunPending();                      // on the main thread, once per frame
    bool IsMainThread() const;
    std::thread::id MainThreadId() const { return mainThread; }
    size_t PendingCount() const;
    void Clear();

private:
    std::thread::id mainThread;
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace Platform
