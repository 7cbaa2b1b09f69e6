/*
 * Hands the game the taps a test fires through Tap, which go to the subscribers of OnTap. The
 * other streams can be subscribed to but stay silent, since nothing here invokes them.
 */
#pragma once
// The game's input as a test drives it: taps fired by the test, no pointer, always enabled.

#include <glm/vec2.hpp>

#include "input/input.h"

namespace Testing {

class FakeInput final : public Orvane::Input::IInputProvider {
public:
    Platform::Sink<glm::vec2> OnTap() override { return tap; }
    // Down, move and up share one event, which is enough while none of them is fired; a test that
    // needs one must first give it an event of its own.
    Platform::Sink<glm::vec2> OnPointerDown() override { return other; }
    Platform::Sink<glm::vec2> OnPointerMove() override { return other; }
    Platform::Sink<glm::vec2> OnPointerUp() override { return other; }
    Platform::Sink<const Orvane::Input::Drags::Drag&> OnDragStart() override { return drag; }
    Platform::Sink<const Orvane::Input::Drags::Drag&> OnDrag() override { return drag; }
    Platform::Sink<const Orvane::Input::Drags::Drag&> OnDragEnd() override { return drag; }
    Platform::Sink<const Orvane::Input::Swipes::Swipe&> OnSwipe() override { return swipe; }
    glm::vec2 PointerPosition() const override { return {}; }
    void Enable() override {}
    void Disable() override {}
    bool IsEnabled() const override { return true; }

    void Tap(glm::vec2 at = {10.0f, 10.0f}) { tap.Invoke(at); }

private:
    Platform::Event<glm::vec2> tap, other;
    Platform::Event<const Orvane::Input::Drags::Drag&> drag;
    Platform::Event<const Orvane::Input::Swipes::Swipe&> swipe;
};

}  // namespace Testing
