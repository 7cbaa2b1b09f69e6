/*
 * Suspends coroutines until a frame, a time, an operation or a thread is reached. Main-thread
 * waits put a callback, stamped with the current frame number, into one queue, and the per-frame
 * update runs the callbacks of earlier frames. A wait with a condition tests it inside its
 * callback and queues itself again until it holds. The runner must be initialised before the first
 * such wait, and the queue takes no lock, so it belongs to the main thread.
 */
#include "platform/async/async_tools.h"

#include <chrono>
#include <fmt/format.h>
#include <sstream>

#include "platform/async/next_frame_helper.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace Platform {

NextFrameHelper* NextFrameHelper::instance = nullptr;
std::thread::id AsyncTools::mainThreadId = std::this_thread::get_id();

void NextFrameHelper::Initialize(Engine& engine) {
    auto& runner = engine.Scenes().Persistent().CreateObject("NextFrameHelper");
    instance = &runner.AddComponent<NextFrameHelper>();
}

void NextFrameHelper::Enqueue(std::function<void()> callback) {
    // Without a runner nothing would ever resume the callback. Thrown from an await_suspend, this
    // surfaces in the awaiting coroutine.
    if (!instance) throw std::logic_error("NextFrameHelper is not initialised");
    instance->queue.push_back({Time::FrameCount(), std::move(callback)});
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) const { NextFrameHelper::Enqueue([h] { h.resume(); }); }

SynchronizationContextAwaiter AsyncClock::ToMainThread() const { return {&engine.Dispatcher()}; }
MainThreadDispatcher::Expectation AsyncClock::ExpectPost() const { return engine.Dispatcher().Expect(); }

size_t NextFrameHelper::QueuedCount() { return instance ? instance->queue.size() - instance->next : 0; }

void NextFrameHelper::Update() {
    long frame = Time::FrameCount();
    // Jobs queued meanwhile are appended behind, with this frame's number, and stop the walk.
    while (next < queue.size() && queue[next].frame != frame) {
        // Moved out and stepped past before the call: the callback may enqueue, which can
        // reallocate the queue, and if it throws it is not run a second time. With stamps 9, 9, 10
        // in frame 10, two callbacks run and the third waits for frame 11.
        auto callback = std::move(queue[next].callback);
        ++next;
        callback();
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
    next = 0;
}

void NextFrameHelper::OnDestroy() {
    queue.clear();
    next = 0;
    // A runner initialised later may already have replaced this one and must stay registered.
    if (instance == this) instance = nullptr;
}

namespace {

void ResumeAt(double due, std::coroutine_handle<> h) {
    NextFrameHelper::Enqueue([due, h] {
        // The small tolerance lets a clock that is a rounding error short of `due` count as there,
        // instead of costing one more frame.
        if (Time::UnscaledNow() + 1e-9 >= due) h.resume();
        else ResumeAt(due, h);
    });
}

}  // namespace

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) const {
    if (onMainThread) {
        ResumeAt(Time::UnscaledNow() + milliseconds / 1000.0, h);
        return;
    }
    // The coroutine continues on this new thread, not on the one that suspended it, and sleeps
    // real time rather than engine time.
    std::thread([h, ms = milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        h.resume();
    }).detach();
}

namespace {

void ResumeAtGameTime(double due, std::coroutine_handle<> h) {
    NextFrameHelper::Enqueue([due, h] {
        if (Time::Now() + 1e-9 >= due) h.resume();
        else ResumeAtGameTime(due, h);
    });
}

}  // namespace

void GameDelayAwaiter::await_suspend(std::coroutine_handle<> h) const { ResumeAtGameTime(Time::Now() + seconds, h); }

// A caller already off the main thread carries on where it is; only the main thread is moved to a
// worker.
bool ThreadPoolContextAwaiter::await_ready() const noexcept { return !AsyncTools::IsMainThread(); }

void ThreadPoolContextAwaiter::await_suspend(std::coroutine_handle<> h) const {
    Engine::Current().Workers().Queue([h] { h.resume(); });
}

void AsyncOperationAwaiter::Check(AsyncOperation op, std::coroutine_handle<> h) {
    NextFrameHelper::Enqueue([op, h] {
        if (op.IsDone()) h.resume();
        else Check(op, h);
    });
}

namespace {

void CheckTime(CompletionSource<> done, double due, std::stop_token stop) {
    NextFrameHelper::Enqueue([done, due, stop]() mutable {
        // Tested before the time, so a stop seen in the due frame still leaves the task
        // uncompleted. Returning without queueing again ends the polling.
        if (stop.stop_requested()) return;
        if (Time::UnscaledNow() + 1e-9 >= due) done.TrySetResult();
        else CheckTime(done, due, stop);
    });
}

}  // namespace

Task<> AsyncTools::Limit(std::chrono::milliseconds duration, std::stop_token stop) {
    CompletionSource<> done;
    CheckTime(done, Time::UnscaledNow() + duration.count() / 1000.0, std::move(stop));
    return done.Task();
}

// 0.25 s becomes a delay of 250 ms. Off the main thread zero is no next-frame wait but a delay of
// 0 ms, which is ready at once.
SecondsAwaiter::SecondsAwaiter(float seconds)
    : isNextFrame(seconds <= 0.0f && AsyncTools::IsMainThread()),
      delay{AsyncTools::IsMainThread(), static_cast<int>(seconds * 1000.0f)} {}

void AsyncTools::Initialize() { mainThreadId = std::this_thread::get_id(); }

bool AsyncTools::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }

void AsyncTools::WhereAmI(std::string_view text) {
    if (IsMainThread()) {
        Log::Info(fmt::format("{0}: main thread, frame: {1}", text, Time::FrameCount()));
    } else {
        std::ostringstream id;
        id << std::this_thread::get_id();
        Log::Info(fmt::format("{0}: background thread, id: {1}", text, id.str()));
    }
}

SynchronizationContextAwaiter AsyncTools::ToMainThread() {
    // With no engine the context is null, which makes the awaiter ready, so the caller continues
    // on its own thread.
    return {Engine::HasCurrent() ? &Engine::Current().Dispatcher() : nullptr};
}

ThreadPoolContextAwaiter AsyncTools::ToThreadPool() { return {}; }

}  // namespace Platform
