/*
 * Steps coroutines once a frame until they finish, fail or are stopped. Start runs the first step
 * at once; Tick then checks what each slot last yielded and passes the ready ones to Step, which
 * resumes the coroutine and turns a timed wait into a deadline. Stop only sets a flag, and Tick
 * drops flagged and finished slots at its end.
 */
#include "platform/async/routine.h"

#include "platform/log/log.h"

namespace Platform {

void Routine::Resume() {
    if (IsDone()) return;
    handle.resume();
    if (auto error = handle.promise().error) {
        handle.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

RoutineHandle RoutineRunner::Start(Routine routine, double now, double realNow) {
    auto slot = std::make_shared<RoutineSlot>();
    slot->routine = std::move(routine);
    slots.push_back(slot);
    Step(*slot, now, realNow);
    return slot;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    // Only marked here: a routine may be stopping itself, and destroying a coroutine frame that is
    // still running is undefined.
    if (handle) handle->stopped = true;
}

void RoutineRunner::StopAll() {
    for (auto& s : slots) s->stopped = true;
    slots.clear();
}

void RoutineRunner::Step(RoutineSlot& slot, double now, double realNow) {
    try {
        slot.routine.Resume();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        slot.stopped = true;
        return;
    }
    if (slot.routine.IsDone()) return;
    if (auto* wait = std::get_if<WaitForSeconds>(&slot.routine.Instruction())) {
        // Yielding 0.5 seconds at now = 10 makes the routine due on the first tick where now
        // reaches 10.5.
        slot.resumeAt = now + wait->seconds;
        slot.realtime = false;
    } else if (auto* real = std::get_if<WaitForSecondsRealtime>(&slot.routine.Instruction())) {
        slot.resumeAt = realNow + real->seconds;
        slot.realtime = true;
    }
}

void RoutineRunner::Tick(double now, double realNow) {
    // A routine may start or stop others while it runs: step a copy, kept in storage that lives on
    // so a steady frame allocates nothing.
    snapshot.assign(slots.begin(), slots.end());
    for (auto& slot : snapshot) {
        if (slot->stopped || slot->routine.IsDone()) continue;
        const auto& instruction = slot->routine.Instruction();
        bool ready = std::visit(
            [&](auto& w) -> bool {
                using W = std::decay_t<decltype(w)>;
                // The small slack keeps rounding in the summed times from costing an extra frame.
                if constexpr (std::is_same_v<W, WaitNextFrame>) return true;
                else if constexpr (std::is_same_v<W, WaitUntil>) return w.condition();
                else return (slot->realtime ? realNow : now) + 1e-9 >= slot->resumeAt;
            },
            instruction);
        if (ready) Step(*slot, now, realNow);
    }
    snapshot.clear();
    std::erase_if(slots, [](auto& s) { return s->stopped || s->routine.IsDone(); });
}

}  // namespace Platform
