#pragma once
// The game's action definition, "InputActions" with the map "Gameplay": PointerMove, Tap and Hold
// over the touchscreen and the mouse. Built from the embedded JSON text below; passes the usual
// requests through to the underlying asset.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"

namespace Orvane::Input {

// Handlers for the three actions, registered through InputActions::SetCallbacks.
class IGameplayActions {
public:
    virtual ~IGameplayActions() = default;
    virtual void OnPointerMove(const Platform::InputActionContext& context) = 0;
    virtual void OnTap(const Platform::InputActionContext& context) = 0;
    virtual void OnHold(const Platform::InputActionContext& context) = 0;
};

class InputActions {
public:
    static const char* const DefinitionJson;

    explicit InputActions(Platform::InputSystem& input);
    InputActions(const InputActions&) = delete;
    InputActions& operator=(const InputActions&) = delete;

    Platform::InputActionAsset& Asset() { return *asset; }
    Platform::InputActionMap& Gameplay() { return *gameplay; }
    Platform::InputAction& PointerMove() { return *pointerMove; }
    Platform::InputAction& Tap() { return *tap; }
    Platform::InputAction& Hold() { return *hold; }
    glm::vec2 PointerPosition() const;  // the current pointer device's position

    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    bool Contains(const Platform::InputAction& action) const { return asset->Contains(action); }
    std::vector<Platform::InputAction*> Actions() const { return asset->AllActions(); }
    Platform::InputAction* FindAction(std::string_view name) const { return asset->FindAction(name); }
    int FindBinding(const Platform::InputAction& action, std::string_view path) const {
        return asset->FindBinding(action, path);
    }
    void SetBindingMask(std::optional<std::string> group) { asset->SetBindingMask(std::move(group)); }
    std::vector<std::string> Devices() const { return asset->Devices(); }
    const std::vector<Platform::InputControlScheme>& ControlSchemes() const { return asset->ControlSchemes(); }
    // Looked up by name on first request, then cached.
    const Platform::InputControlScheme& TouchscreenScheme();
    const Platform::InputControlScheme& KeyboardMouseScheme();

    // Subscribes `callbacks` to the started, performed and cancelled phases of each action,
    // removing the object registered before.
    void SetCallbacks(IGameplayActions* callbacks);

private:
    const Platform::InputControlScheme& Scheme(int& cache, std::string_view name);

    Platform::InputSystem& input;

    std::unique_ptr<Platform::InputActionAsset> asset;
    Platform::InputActionMap* gameplay;
    Platform::InputAction* pointerMove;
    Platform::InputAction* tap;
    Platform::InputAction* hold;
    int touchscreenSchemeIndex = -1;
    int keyboardMouseSchemeIndex = -1;
    std::vector<Platform::Connection> callbackConnections;
};

}  // namespace Orvane::Input
