/*
 * Tests debug hot keys against the current input state and runs those that match, in the order
 * they were registered.
 */
#include "input/hot_key_debug.h"

namespace Orvane::Input::HotKey {

using Platform::InputSystem;
using Platform::Key;

bool KeyboardAction::IsTriggered() const {
    auto& input = InputSystem::Current();
    bool ctrl = input.IsKeyHeld(Key::LeftCtrl) || input.IsKeyHeld(Key::RightCtrl);
    bool alt = input.IsKeyHeld(Key::LeftAlt) || input.IsKeyHeld(Key::RightAlt);
    // Key() calls the action's virtual method, while Key:: above names the enum, because lookup
    // before :: ignores functions.
    return ctrl && alt && input.WasKeyPressedThisFrame(Key());
}

bool MouseClickAction::IsTriggered() const {
    auto& input = InputSystem::Current();
    if (!input.WasAnyMouseButtonPressedThisFrame()) return false;
    // With an empty Keys list, a mouse button press alone is enough.
    for (auto key : Keys)
        if (!input.IsKeyHeld(key)) return false;
    return true;
}

bool LeftMouseClickAction::IsTriggered() const {
    return MouseClickAction::IsTriggered() &&
           InputSystem::Current().WasMouseButtonPressedThisFrame(Platform::MouseButton::Left);
}

void HotKeyDebug::RegisterAction(std::shared_ptr<DebugAction> action) {
    // Injection comes before storing, so an action has its dependencies before UpdateActions can
    // reach it.
    if (auto* injectable = dynamic_cast<Platform::IInjectable*>(action.get())) injectable->InjectFrom(container);
    actions.push_back(std::move(action));
}

void HotKeyDebug::UpdateActions() {
    for (auto& action : actions)
        if (action->IsTriggered()) action->Action();
}

}  // namespace Orvane::Input::HotKey
