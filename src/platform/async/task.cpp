#include "platform/async/task.h"

#include <unordered_set>

#include "platform/log/log.h"

namespace Platform {
namespace {

struct FrameSet {
    std::mutex mutex;
    std::unordered_set<void*> frames;
};

FrameSet& Frames() {
    static FrameSet set;
    return set;
}

thread_local ContinuationQueue* open = nullptr;

}  // namespace

// Room from the start: the first continuation of an idle frame allocates nothing either.
ContinuationQueue::ContinuationQueue() : covered(open) {
    queued.reserve(64);
    open = this;
}

ContinuationQueue::~ContinuationQueue() {
    if (open == this) open = covered;
}

void ContinuationQueue::Schedule(std::function<void()> continuation) {
    if (open && open->inFrame) open->queued.push_back(std::move(continuation));
    else continuation();
}

void ContinuationQueue::Drain() {
    // What a continuation queues is appended behind and runs in this same drain.
    while (next < queued.size()) {
        auto continuation = std::move(queued[next]);
        ++next;
        try {
            continuation();
        } catch (const std::exception& e) {
            Log::Error(std::string("A continuation failed: ") + e.what());
        }
    }
    queued.clear();
    next = 0;
}

void ContinuationQueue::Clear() {
    queued.clear();
    next = 0;
}

void CoroutineRegistry::Add(std::coroutine_handle<> frame) {
    auto& set = Frames();
    std::lock_guard lock(set.mutex);
    set.frames.insert(frame.address());
}

void CoroutineRegistry::Remove(std::coroutine_handle<> frame) {
    auto& set = Frames();
    std::lock_guard lock(set.mutex);
    set.frames.erase(frame.address());
}

size_t CoroutineRegistry::Count() {
    auto& set = Frames();
    std::lock_guard lock(set.mutex);
    return set.frames.size();
}

void CoroutineRegistry::DestroyAll() {
    // Destroying one frame may free others' last references but never destroys another frame,
    // so take one at a time until the set is empty.
    for (;;) {
        void* address = nullptr;
        {
            auto& set = Frames();
            std::lock_guard lock(set.mutex);
            if (set.frames.empty()) return;
            address = *set.frames.begin();
        }
        // Runs unlocked because the promise's destructor calls Remove, which takes the same mutex
        // and erases this address, letting the loop end.
        std::coroutine_handle<>::from_address(address).destroy();
    }
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    // The tasks are already running, so waiting in turn lasts as long as the slowest: 2 s and 3 s
    // take 3 s. A failure does not cut short the wait for the rest.
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    CompletionSource<size_t> first;
    // Later completions find the source done and change nothing. A failed task also counts as
    // complete, and among tasks already done the lowest index wins.
    for (size_t i = 0; i < tasks.size(); ++i) tasks[i].Then([first, i]() mutable { first.TrySetResult(i); });
    co_return co_await first.Task();
}

}  // namespace Platform
