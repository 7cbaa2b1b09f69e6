/*
 * Builds the input asset from embedded JSON, keeps pointers to its three actions and routes their
 * phases to one handler object. The constructor resolves the actions once; control schemes are
 * resolved when first requested.
 */
#include "input/gameplay_actions.h"

#include <stdexcept>

namespace Orvane::Input {

// The map, action and scheme names here are looked up as text below, so a rename must be made in
// both places. The groups of each binding must likewise match a scheme's bindingGroup. One press
// feeds both Tap and Hold, as both are bound to it.
const char* const InputActions::DefinitionJson = R"({
  "name": "InputActions",
  "maps": [{
    "name": "Gameplay",
    "actions": [
      {"name": "PointerMove", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Tap", "type": "Button", "expectedControlType": "Button", "interactions": "Tap"},
      {"name": "Hold", "type": "Button", "expectedControlType": "Button"}
    ],
    "bindings": [
      {"path": "<Pointer>/position", "action": "PointerMove", "groups": "Touchscreen;Keyboard&mouse"},
      {"path": "<Touchscreen>/press", "action": "Tap", "groups": "Touchscreen"},
      {"path": "<Mouse>/leftButton", "action": "Tap", "groups": "Keyboard&mouse"},
      {"path": "<Pointer>/press", "action": "Hold", "interactions": "Press", "groups": "Touchscreen;Keyboard&mouse"}
    ]
  }],
  "controlSchemes": [
    {"name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": [{"devicePath": "<Touchscreen>"}]},
    {"name": "Keyboard&mouse", "bindingGroup": "Keyboard&mouse",
     "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]}
  ]
})";

InputActions::InputActions(Platform::InputSystem& input) : input(input), asset(Platform::InputActionAsset::FromJson(DefinitionJson)) {
    // The map and actions are reached through plain pointers, while the asset is held by this
    // object.
    gameplay = asset->FindActionMap("Gameplay");
    pointerMove = gameplay->FindAction("PointerMove");
    tap = gameplay->FindAction("Tap");
    hold = gameplay->FindAction("Hold");
}

glm::vec2 InputActions::PointerPosition() const { return input.PointerPosition(); }

const Platform::InputControlScheme& InputActions::TouchscreenScheme() { return Scheme(touchscreenSchemeIndex, "Touchscreen"); }

const Platform::InputControlScheme& InputActions::KeyboardMouseScheme() {
    return Scheme(keyboardMouseSchemeIndex, "Keyboard&mouse");
}

const Platform::InputControlScheme& InputActions::Scheme(int& cache, std::string_view name) {
    // -1 means not looked up yet. An unknown name throws before the cache is written, so the next
    // request searches again.
    if (cache == -1) {
        auto index = asset->FindControlSchemeIndex(name);
        if (!index) throw std::out_of_range("No control scheme " + std::string(name));
        cache = *index;
    }
    return asset->ControlSchemes().at(static_cast<size_t>(cache));
}

// Drops the earlier registration first, so passing null just unregisters. The object is kept as a
// raw pointer and must outlive its registration.
void InputActions::SetCallbacks(IGameplayActions* callbacks) {
    callbackConnections.clear();
    if (!callbacks) return;
    auto attach = [&](Platform::InputAction& action, void (IGameplayActions::*handler)(const Platform::InputActionContext&)) {
        // Three phases of three actions make nine connections; a handler gets every phase of its
        // action and has to tell them apart by the context.
        for (auto sink : {action.Started(), action.Performed(), action.Canceled()})
            callbackConnections.push_back(
                sink.Subscribe([callbacks, handler](const Platform::InputActionContext& c) { (callbacks->*handler)(c); }));
    };
    attach(*pointerMove, &IGameplayActions::OnPointerMove);
    attach(*tap, &IGameplayActions::OnTap);
    attach(*hold, &IGameplayActions::OnHold);
}

}  // namespace Orvane::Input
