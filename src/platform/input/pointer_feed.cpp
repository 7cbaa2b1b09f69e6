/*
 * Passes each pointer event to the observer, then to the UI, and queues it for the input system
 * only when the UI call returns false.
 */
#include "platform/input/pointer_feed.h"

#include "platform/canvas/canvas.h"

namespace Platform {

namespace {
PointerFeedObserver& Observer() {
    // Built on first use, so an observer can be set even during static initialization; it starts
    // empty, which the test in FeedPointer treats as none.
    static PointerFeedObserver observer;
    return observer;
}
}  // namespace

void ObservePointerFeed(PointerFeedObserver observer) { Observer() = std::move(observer); }

void FeedPointer(PointerDevice device, PointerPhase phase, glm::vec2 screenPoint) {
    if (auto& observer = Observer()) observer(device, phase, screenPoint);
    auto& input = InputSystem::Current();
    switch (phase) {
        case PointerPhase::Down:
            if (!UiPointer::Down(screenPoint)) input.QueuePointerDown(device, screenPoint);
            return;
        case PointerPhase::Move:
            if (!UiPointer::Move(screenPoint)) input.QueuePointerMove(device, screenPoint);
            return;
        case PointerPhase::Up:
            if (!UiPointer::Up(screenPoint)) input.QueuePointerUp(device, screenPoint);
            return;
    }
}

}  // namespace Platform
