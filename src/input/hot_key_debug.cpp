/*
 * Keeps a list of registered debug actions and, on UpdateActions(), asks each one whether its
 * condition holds and runs those that answer yes. Conditions combine keys that are held with a
 * press that began this frame, so holding a combination does not repeat the action.
 */
#include "input/hot_key_debug.h"

namespace Orvane::Input::HotKey {

using Platform::InputSystem;
using Platform::Key;

bool KeyboardAction::IsTriggered(const InputSystem& input) const {
    bool ctrl = input.IsKeyHeld(Key::LeftCtrl) || input.IsKeyHeld(Key::RightCtrl);
    bool alt = input.IsKeyHeld(Key::LeftAlt) || input.IsKeyHeld(Key::RightAlt);
    return ctrl && alt && input.WasKeyPressedThisFrame(Key());
}

bool MouseClickAction::IsTriggered(const InputSystem& input) const {
    if (!input.WasAnyMouseButtonPressedThisFrame()) return false;
    // An empty Keys passes the loop, so a button press alone is then enough.
    for (auto key : Keys)
        if (!input.IsKeyHeld(key)) return false;
    return true;
}

bool LeftMouseClickAction::IsTriggered(const InputSystem& input) const {
    return MouseClickAction::IsTriggered(input) &&
           input.WasMouseButtonPressedThisFrame(Platform::MouseButton::Left);
}

void HotKeyDebug::RegisterAction(std::shared_ptr<DebugAction> action) {
    // Injection comes first because the move below leaves action empty.
    if (auto* injectable = dynamic_cast<Platform::IInjectable*>(action.get())) injectable->InjectFrom(container);
    actions.push_back(std::move(action));
}

void HotKeyDebug::UpdateActions() {
    for (auto& action : actions)
        if (action->IsTriggered(input)) action->Action();
}

}  // namespace Orvane::Input::HotKey
