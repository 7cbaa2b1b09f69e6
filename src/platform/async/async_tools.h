#pragma once
// Awaiting frames, delays and threads from coroutines.
//
// AsyncTools records the main thread once, when the application loads; NextFrameHelper
// (next_frame_helper.h, the platform's own) is the hidden runner whose per-frame update resumes everything queued during an earlier frame, in queue order.
// Every main-thread wait of a Task<> resumes there: the next frame, a number of seconds of engine time
// (checked once a frame), an operation, a process, a download. Waits of zero or fewer seconds on the
// main thread resume on the next frame, never the same one.

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/dispatcher.h"
#include "platform/async/downloads.h"
#include "platform/async/external_process.h"
#include "platform/async/task.h"
#include "platform/engine/async_operation.h"

namespace Platform {

class Engine;

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes after `milliseconds` of unscaled engine time on the main thread (checked by the next-frame
// runner once a frame), or on a timer thread when created off the main thread.
struct DelayAwaiter {
    bool onMainThread;
    int milliseconds;
    bool await_ready() const noexcept { return milliseconds <= 0; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (checked by the next-frame runner once a
// frame): a slowed or paused game holds it longer. Zero or less resumes on the next frame.
struct GameDelayAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct SynchronizationContextAwaiter {
    MainThreadDispatcher* context;
    bool await_ready() const noexcept { return !context || context->IsMainThread(); }
    void await_suspend(std::coroutine_handle<> h) const { context->Post([h] { h.resume(); }); }
    void await_resume() const noexcept {}
};

struct ThreadPoolContextAwaiter {
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct AsyncOperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const noexcept { return operation.IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const { Check(operation, h); }
    void await_resume() const noexcept {}
    static void Check(AsyncOperation op, std::coroutine_handle<> h);
};

// Awaiting a seconds value: zero or less on the main thread is the next frame, anything else a delay.
class SecondsAwaiter {
public:
    explicit SecondsAwaiter(float seconds);
    bool await_ready() const noexcept { return isNextFrame ? false : delay.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) const {
        if (isNextFrame) NextFrameAwaiter{}.await_suspend(h);
        else delay.await_suspend(h);
    }
    void await_resume() const noexcept {}

private:
    bool isNextFrame;
    DelayAwaiter delay;
};

class AsyncTools {
public:
    static void Initialize();  // the engine's load hook; records the calling thread as the main thread
    static bool IsMainThread();
    static void WhereAmI(std::string_view text);

    static SynchronizationContextAwaiter ToMainThread();
    static ThreadPoolContextAwaiter ToThreadPool();
    static NextFrameAwaiter NextFrame() { return {}; }
    static SecondsAwaiter Seconds(float seconds) { return SecondsAwaiter(seconds); }
    static SecondsAwaiter Seconds(int seconds) { return SecondsAwaiter(static_cast<float>(seconds)); }
    static AsyncOperationAwaiter Operation(AsyncOperation op) { return {std::move(op)}; }
    static SynchronizationContextAwaiter Context(MainThreadDispatcher& context) { return {&context}; }
    static Task<> All(std::vector<Task<>> tasks) { return WhenAll(std::move(tasks)); }
    // Completes on the main thread once `duration` of unscaled engine time has passed (checked once
    // a frame, so a fixed step counts it in frames). A stop request ends the wait without completing
    // it: a time limit that lost its race stops checking at the next frame.
    static Task<> Limit(std::chrono::milliseconds duration, std::stop_token stop = {});

    // The body of an http(s) address, downloaded off the main thread and resumed on it; fails with a
    // DownloadError (platform/async/downloads.h) past `timeLimit` of wall-clock time or on cancellation.
    static constexpr std::chrono::milliseconds DownloadTimeLimit{30000};
    static Task<std::string> DownloadAsStringAsync(std::string address, std::stop_token cancellation = {},
                                                   std::chrono::milliseconds timeLimit = DownloadTimeLimit);
    static Task<std::vector<std::uint8_t>> DownloadAsBytesAsync(std::string address, std::stop_token cancellation = {},
                                                                std::chrono::milliseconds timeLimit = DownloadTimeLimit);
    // The process's exit code: at once when it has already exited, else checked once a frame.
    static Task<int> Exited(const ExternalProcess& process);

private:
    static std::thread::id mainThreadId;
};

// One engine's waits, for code that is given them: bound in every container. Each resumes on the
// main thread at the next-frame runner, as the static forms do.
class AsyncClock {
public:
    explicit AsyncClock(Engine& engine) : engine(engine) {}
    virtual ~AsyncClock() = default;
    NextFrameAwaiter NextFrame() const { return {}; }
    SecondsAwaiter Seconds(float seconds) const { return SecondsAwaiter(seconds); }  // unscaled engine time
    GameDelayAwaiter GameSeconds(float seconds) const { return {seconds}; }           // scaled game time
    SynchronizationContextAwaiter ToMainThread() const;
    Task<> Limit(std::chrono::milliseconds duration, std::stop_token stop = {}) const {
        return AsyncTools::Limit(duration, std::move(stop));
    }
    // Held while the main thread awaits another thread's post: frames wait for it (dispatcher.h).
    MainThreadDispatcher::Expectation ExpectPost() const;

private:
    Engine& engine;
};

}  // namespace Platform
