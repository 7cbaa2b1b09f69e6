#include "input/input_provider.h"

namespace Orvane::Input {

using Platform::InputActionContext;

void InputProvider::Initialize() {
    actions = std::make_unique<InputActions>(input);
    // The processors attach first: their handlers run before the provider's for the same change.
    dragProcessor = std::make_unique<Drags::DragProcessor>(settings, *actions);
    swipeProcessor = std::make_unique<Swipes::SwipeProcessor>(settings, *dragProcessor, time);

    connections.push_back(actions->Tap().Performed().Subscribe([this](const InputActionContext&) {
        onTap.Invoke(PointerPosition());
    }));
    connections.push_back(actions->Hold().Performed().Subscribe([this](const InputActionContext&) {
        onPointerDown.Invoke(PointerPosition());
    }));
    connections.push_back(actions->Hold().Canceled().Subscribe([this](const InputActionContext&) {
        onPointerUp.Invoke(PointerPosition());
    }));
    connections.push_back(actions->PointerMove().Performed().Subscribe([this](const InputActionContext& c) {
        onPointerMove.Invoke(c.ReadValue<glm::vec2>());
    }));
    connections.push_back(dragProcessor->OnDragStart().Subscribe([this](const Drags::Drag& d) { onDragStart.Invoke(d); }));
    connections.push_back(dragProcessor->OnDrag().Subscribe([this](const Drags::Drag& d) { onDrag.Invoke(d); }));
    connections.push_back(dragProcessor->OnDragEnd().Subscribe([this](const Drags::Drag& d) { onDragEnd.Invoke(d); }));
    connections.push_back(dragProcessor->OnDragCancel().Subscribe([this](const Drags::Drag& d) { onDragEnd.Invoke(d); }));
    connections.push_back(swipeProcessor->OnSwipe().Subscribe([this](const Swipes::Swipe& s) { onSwipe.Invoke(s); }));
    actions->Enable();
}

glm::vec2 InputProvider::PointerPosition() const { return input.PointerPosition(); }

void InputProvider::Enable() {
    if (actions) actions->Enable();
}

bool InputProvider::IsEnabled() const { return actions && actions->Tap().Enabled(); }

// The release of a press held across Disable() never arrives, so what is held is let go here: a
// drag in progress ends once, and input enabled again starts from a clean pointer.
void InputProvider::Disable() {
    if (!actions) return;
    actions->Disable();
    dragProcessor->Cancel();
}

}  // namespace Orvane::Input
