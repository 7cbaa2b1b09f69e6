#pragma once
// Task<T>: an eagerly started C++20 coroutine, and the one way this system waits.
//
// Design note. A coroutine runs synchronously until its first real wait, so a command that finishes
// at once lets the next one start within the same call. The result lives in a shared state that the
// Task handles point at; the coroutine frame frees itself when it finishes. Awaiting a Task that is
// already done does not suspend. Frames that are still suspended when the engine shuts down are
// destroyed through CoroutineRegistry so nothing leaks.
//
// Where continuations run. A task finished on the main thread during a frame never resumes its
// awaiters inside the call that finished it: they wait in the ContinuationQueue, which the engine
// drains at one point of each frame, after LateUpdate (the frame's command step), in the order the
// tasks finished, until it is empty; one finished later in the frame waits for the next frame's
// drain. So a flow that fires a signal goes on with its own synchronous steps first, and the rows
// that were waiting go on afterwards, in the order they were released. Outside a frame (start-up
// before the loop, a test between steps) and on other threads, awaiters resume at once, in the
// finishing call; off the main thread they hop back with ToMainThread().
//
//   // in an Update:
//   ready.TrySetResult();   // returns before the task awaiting `ready` goes on
//                           // ... which it does after LateUpdate, in this frame

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// Every live coroutine frame, so an engine shutdown can destroy the ones that never resumed.
class CoroutineRegistry {
public:
    static void Add(std::coroutine_handle<> frame);
    static void Remove(std::coroutine_handle<> frame);
    static size_t Count();
    static void DestroyAll();  // only when nothing can resume them any more
};

// The queue of continuations of tasks finished on its thread during a frame. The engine opens one on
// the main thread, marks its frames and drains it once a frame; a queue opened while another is open
// covers it until closed.
class ContinuationQueue {
public:
    ContinuationQueue();
    ~ContinuationQueue();
    ContinuationQueue(const ContinuationQueue&) = delete;
    ContinuationQueue& operator=(const ContinuationQueue&) = delete;

    // Queued when a queue is open on the calling thread and in a frame, else run at once.
    static void Schedule(std::function<void()> continuation);
    void BeginFrame() { inFrame = true; }
    void EndFrame() { inFrame = false; }  // what is queued waits for the next frame's drain
    void Drain();  // runs what is queued and what that queues, until none is left
    void Clear();  // at shutdown, before the suspended frames are destroyed
    size_t Count() const { return queued.size() - next; }

private:
    std::vector<std::function<void()>> queued;
    size_t next = 0;  // queued[next..] have not run yet
    bool inFrame = false;
    ContinuationQueue* covered = nullptr;
};

namespace Detail {

template <class T>
struct TaskResult {
    std::optional<T> value;
    template <class U>
    void Set(U&& v) { value.emplace(std::forward<U>(v)); }
    T Get() const { return *value; }
};

template <>
struct TaskResult<void> {
    void Get() const {}
};

template <class T>
class TaskState {
public:
    bool IsDone() const {
        std::lock_guard lock(mutex);
        return done;
    }
    bool IsFaulted() const {
        std::lock_guard lock(mutex);
        return done && error != nullptr;
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(mutex);
        return error;
    }

    template <class... U>
    bool TrySetResult(U&&... v) {
        {
            std::lock_guard lock(mutex);
            if (done) return false;
            if constexpr (!std::is_void_v<T>) result.Set(std::forward<U>(v)...);
            done = true;
        }
        RunContinuations();
        return true;
    }

    bool TrySetError(std::exception_ptr e) {
        {
            std::lock_guard lock(mutex);
            if (done) return false;
            error = std::move(e);
            done = true;
        }
        RunContinuations();
        return true;
    }

    // Returns false when the state is already done (the caller goes on without waiting).
    bool AddContinuation(std::function<void()> continuation) {
        std::lock_guard lock(mutex);
        if (done) return false;
        continuations.push_back(std::move(continuation));
        return true;
    }

    T Get() const {
        std::lock_guard lock(mutex);
        if (!done) throw std::logic_error("Task result read before the task completed");
        if (error) std::rethrow_exception(error);
        return result.Get();
    }

private:
    void RunContinuations() {
        std::vector<std::function<void()>> pending;
        {
            std::lock_guard lock(mutex);
            pending.swap(continuations);
        }
        for (auto& c : pending) ContinuationQueue::Schedule(std::move(c));
    }

    mutable std::mutex mutex;
    bool done = false;
    std::exception_ptr error;
    TaskResult<T> result;
    std::vector<std::function<void()>> continuations;
};

}  // namespace Detail

template <class T = void>
class Task;

namespace Detail {

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    PromiseBase() = default;
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->TrySetError(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
    Promise() { CoroutineRegistry::Add(std::coroutine_handle<Promise>::from_promise(*this)); }
    ~Promise() { CoroutineRegistry::Remove(std::coroutine_handle<Promise>::from_promise(*this)); }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) { this->state->TrySetResult(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Promise() { CoroutineRegistry::Add(std::coroutine_handle<Promise>::from_promise(*this)); }
    ~Promise() { CoroutineRegistry::Remove(std::coroutine_handle<Promise>::from_promise(*this)); }
    Task<void> get_return_object();
    void return_void() { state->TrySetResult(); }
};

}  // namespace Detail

template <class T>
class Task {
public:
    using promise_type = Detail::Promise<T>;
    using State = Detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state(std::move(state)) {}

    static Task FromResult(T value) requires(!std::is_void_v<T>) {
        auto s = std::make_shared<State>();
        s->TrySetResult(std::move(value));
        return Task(s);
    }
    static Task FromError(std::exception_ptr error) {
        auto s = std::make_shared<State>();
        s->TrySetError(std::move(error));
        return Task(s);
    }

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const { return state && state->IsDone(); }
    bool IsFaulted() const { return state && state->IsFaulted(); }
    std::exception_ptr Error() const { return state ? state->Error() : nullptr; }
    T Get() const { return state->Get(); }  // rethrows the task's error

    // Runs `callback` where continuations run once the task finishes (at once if it already has).
    void Then(std::function<void()> callback) const {
        if (!state->AddContinuation(callback)) callback();
    }

    bool await_ready() const noexcept { return !state || state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        return state->AddContinuation([awaiting] { awaiting.resume(); });
    }
    T await_resume() const {
        if (!state) {
            if constexpr (std::is_void_v<T>) return;
            else throw std::logic_error("Awaited an empty task");
        }
        return state->Get();
    }

private:
    std::shared_ptr<State> state;
};

template <>
class Task<void> {
public:
    using promise_type = Detail::Promise<void>;
    using State = Detail::TaskState<void>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state(std::move(state)) {}

    static Task Completed() {
        auto s = std::make_shared<State>();
        s->TrySetResult();
        return Task(s);
    }
    static Task FromError(std::exception_ptr error) {
        auto s = std::make_shared<State>();
        s->TrySetError(std::move(error));
        return Task(s);
    }

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const { return !state || state->IsDone(); }
    bool IsFaulted() const { return state && state->IsFaulted(); }
    std::exception_ptr Error() const { return state ? state->Error() : nullptr; }
    void Get() const {
        if (state) state->Get();
    }
    void Then(std::function<void()> callback) const {
        if (!state || !state->AddContinuation(callback)) callback();
    }

    bool await_ready() const noexcept { return !state || state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        return state->AddContinuation([awaiting] { awaiting.resume(); });
    }
    void await_resume() const { Get(); }

private:
    std::shared_ptr<State> state;
};

namespace Detail {
template <class T>
Task<T> Promise<T>::get_return_object() { return Task<T>(this->state); }
inline Task<void> Promise<void>::get_return_object() { return Task<void>(state); }
}  // namespace Detail

// A one-shot completion source: the producer completes it, awaiting code waits on Task().
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : state(std::make_shared<Detail::TaskState<T>>()) {}

    Platform::Task<T> Task() const { return Platform::Task<T>(state); }
    bool IsDone() const { return state->IsDone(); }

    template <class... U>
    bool TrySetResult(U&&... value) { return state->TrySetResult(std::forward<U>(value)...); }
    bool TrySetError(std::exception_ptr error) { return state->TrySetError(std::move(error)); }

private:
    std::shared_ptr<Detail::TaskState<T>> state;
};

// Completes when every task has completed; rethrows the first error in list order.
Task<> WhenAll(std::vector<Task<>> tasks);

// Completes with the index of the first task to complete.
Task<size_t> WhenAny(std::vector<Task<>> tasks);

}  // namespace Platform
