#pragma once
// Frame-stepped routines: coroutines that yield what they wait on, stepped by a RoutineRunner.
//
//   Routine Blink(Image& image) {
//       for (;;) { image.visible = !image.visible; co_yield WaitForSeconds{0.5f}; }
//   }
//
// A started routine runs its first step at once, then one step per frame or after what it waits on.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

struct WaitNextFrame {};
struct WaitForSeconds {
    float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

using RoutineInstruction = std::variant<WaitNextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil>;

class Routine {
public:
    struct promise_type {
        RoutineInstruction current = WaitNextFrame{};
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(RoutineInstruction instruction) {
            current = std::move(instruction);
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) {
            current = WaitNextFrame{};
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool IsDone() const { return !handle || handle.done(); }
    // Runs until the next yield; rethrows an error raised by the routine.
    void Resume();
    const RoutineInstruction& Instruction() const { return handle.promise().current; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

using RoutineHandle = std::shared_ptr<struct RoutineSlot>;

struct RoutineSlot {
    Routine routine;
    double resumeAt = 0.0;  // for timed waits
    bool realtime = false;
    bool stopped = false;
};

class RoutineRunner {
public:
    RoutineHandle Start(Routine routine, double now, double realNow);
    void Stop(const RoutineHandle& handle);
    void StopAll();
    void Tick(double now, double realNow);  // once a frame
    size_t Count() const { return slots.size(); }

private:
    void Step(RoutineSlot& slot, double now, double realNow);
    std::vector<RoutineHandle> slots;
    std::vector<RoutineHandle> snapshot;  // Tick's copy of slots; empty between ticks
};

}  // namespace Platform
