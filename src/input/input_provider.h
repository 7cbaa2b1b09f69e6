/*
 * Gathers device actions, drags and swipes behind one interface, so that game code subscribes in a
 * single place. Initialize() builds the actions, then the drag processor on top of them, then the
 * swipe processor on top of the drags, and forwards what they raise into the provider's own
 * events. Those events exist from construction, so subscribing before Initialize() works, though
 * nothing is raised until it has run.
 */
#pragma once
// The one source of game-level pointer events: tap, pointer down/move/up, drag start/drag/drag end
// and swipe, from the "Gameplay" actions. Disable() ends a drag in progress (one drag end, no swipe)
// and silences everything until Enable().

#include <memory>

#include "input/drag.h"
#include "input/gameplay_actions.h"
#include "input/swipe.h"
#include "platform/di.h"

namespace Orvane::Input {

class IInputProvider {
public:
    virtual ~IInputProvider() = default;
    virtual Platform::Sink<glm::vec2> OnTap() = 0;
    virtual Platform::Sink<glm::vec2> OnPointerDown() = 0;
    virtual Platform::Sink<glm::vec2> OnPointerMove() = 0;
    virtual Platform::Sink<glm::vec2> OnPointerUp() = 0;
    virtual Platform::Sink<const Drags::Drag&> OnDragStart() = 0;
    virtual Platform::Sink<const Drags::Drag&> OnDrag() = 0;
    // Raised for a finished drag and for a cancelled one alike, so cleanup placed here covers
    // both.
    virtual Platform::Sink<const Drags::Drag&> OnDragEnd() = 0;
    virtual Platform::Sink<const Swipes::Swipe&> OnSwipe() = 0;
    // Asks the input system directly, so it does not depend on the actions being enabled.
    virtual glm::vec2 PointerPosition() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    // False before Initialize(); afterwards the tap action's state answers for the whole set.
    virtual bool IsEnabled() const = 0;
};

class InputProvider final : public IInputProvider, public Platform::IInitializable {
public:
    InputProvider(Settings::CustomInputSettings& settings, Platform::InputSystem& input, const Platform::FrameTime& time)
        : settings(settings), input(input), time(time) {}

    void Initialize() override;

    Platform::Sink<glm::vec2> OnTap() override { return onTap; }
    Platform::Sink<glm::vec2> OnPointerDown() override { return onPointerDown; }
    Platform::Sink<glm::vec2> OnPointerMove() override { return onPointerMove; }
    Platform::Sink<glm::vec2> OnPointerUp() override { return onPointerUp; }
    Platform::Sink<const Drags::Drag&> OnDragStart() override { return onDragStart; }
    Platform::Sink<const Drags::Drag&> OnDrag() override { return onDrag; }
    Platform::Sink<const Drags::Drag&> OnDragEnd() override { return onDragEnd; }
    Platform::Sink<const Swipes::Swipe&> OnSwipe() override { return onSwipe; }
    glm::vec2 PointerPosition() const override;
    void Enable() override;
    void Disable() override;
    bool IsEnabled() const override;

private:
    Settings::CustomInputSettings& settings;
    Platform::InputSystem& input;
    const Platform::FrameTime& time;
    // Null until Initialize(), which is why Enable() and Disable() check it first. The order of
    // these three members matters: each processor is built from the one before it, and reverse
    // destruction removes the dependent one first.
    std::unique_ptr<InputActions> actions;
    std::unique_ptr<Drags::DragProcessor> dragProcessor;
    std::unique_ptr<Swipes::SwipeProcessor> swipeProcessor;
    // Declared after the processors so that the subscriptions are dropped before the objects they
    // listen to.
    std::vector<Platform::Connection> connections;

    Platform::Event<glm::vec2> onTap, onPointerDown, onPointerMove, onPointerUp;
    Platform::Event<const Drags::Drag&> onDragStart, onDrag, onDragEnd;
    Platform::Event<const Swipes::Swipe&> onSwipe;
};

}  // namespace Orvane::Input
