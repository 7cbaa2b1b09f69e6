#pragma once
// Input actions: named, device-independent actions bound to controls by path, grouped in maps and
// assets, with control schemes and interactions. An asset is read from JSON text:
//
//   {"name": "InputActions",
//    "maps": [{"name": "Gameplay",
//              "actions": [{"name": "Tap", "type": "Button", "expectedControlType": "Button",
//                           "interactions": "Tap"}],
//              "bindings": [{"path": "<Mouse>/leftButton", "action": "Tap", "groups": "Keyboard&mouse"}]}],
//    "controlSchemes": [{"name": "Keyboard&mouse", "bindingGroup": "Keyboard&mouse",
//                        "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]}]}
//
// Phases. A button action without an interaction, or with "Press", is started and performed on
// press and cancelled on release. "Tap" is started on press and performed on a release within
// `TapInteraction::MaxDuration` seconds; held longer it is cancelled. A value action is performed on
// every change of its control's value; "initialStateCheck" performs it once on enable when its
// control already holds a value. A disabled action is silent and forgets any press in progress.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/util/event.h"

namespace Platform {

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct TapInteraction {
    static constexpr double MaxDuration = 0.2;  // seconds between press and release
};
struct PressPoint {
    static constexpr float Default = 0.5f;  // button value at which a press counts
};

class InputAction;

struct InputActionContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;       // of this phase change
    double startTime = 0.0;  // of the press or first change that started it
    glm::vec2 vector{0.0f};
    float button = 0.0f;

    double Duration() const { return time - startTime; }
    template <class T>
    T ReadValue() const;
};
template <>
inline glm::vec2 InputActionContext::ReadValue<glm::vec2>() const { return vector; }
template <>
inline float InputActionContext::ReadValue<float>() const { return button; }

struct InputBinding {
    std::string path;
    std::string action;
    std::string groups;        // ';'-separated binding groups
    std::string interactions;  // overrides the action's
    bool InGroup(std::string_view group) const;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> requiredDevices;  // device paths: "<Touchscreen>", "<Mouse>"
    std::vector<std::string> optionalDevices;
};

class InputActionMap;

class InputAction final {
public:
    InputAction(InputActionMap& map, std::string name, InputActionType type, std::string expectedControlType,
                std::string interactions, bool initialStateCheck);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name; }
    InputActionType Type() const { return type; }
    const std::string& ExpectedControlType() const { return expectedControlType; }
    InputActionPhase Phase() const { return enabled ? phase : InputActionPhase::Disabled; }
    bool Enabled() const { return enabled; }
    void Enable();
    void Disable();
    glm::vec2 ReadVector() const { return vector; }
    // The bindings of this action that the map's binding mask lets through.
    std::vector<const InputBinding*> Bindings() const;

    Sink<const InputActionContext&> Started() { return started; }
    Sink<const InputActionContext&> Performed() { return performed; }
    Sink<const InputActionContext&> Canceled() { return canceled; }

private:
    bool Listens(std::string_view path) const;
    void OnControlChanged(const ControlChange& change);
    void OnInputUpdate(double time);
    std::string InteractionFor(std::string_view path) const;
    bool Uses(const InputBinding& binding) const;  // this action's, and let through by the mask
    void Raise(InputActionPhase newPhase, double time);
    float ActuationOfBindings() const;

    InputActionMap& map;
    std::string name;
    InputActionType type;
    std::string expectedControlType;
    std::string interactions;
    bool initialStateCheck;
    bool enabled = false;
    InputActionPhase phase = InputActionPhase::Waiting;
    bool pressed = false;
    bool tapping = false;  // a Tap press in progress
    bool pendingInitialCheck = false;
    std::string activeInteraction;
    InputSystem* system = nullptr;
    Connection controlChanges;  // from `system` while enabled; harmless once the system is gone
    Connection inputUpdates;
    double startTime = 0.0;
    glm::vec2 vector{0.0f};
    float button = 0.0f;
    Event<const InputActionContext&> started;
    Event<const InputActionContext&> performed;
    Event<const InputActionContext&> canceled;
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name(std::move(name)) {}
    const std::string& Name() const { return name; }

    InputAction& AddAction(std::string actionName, InputActionType type, std::string expectedControlType = "",
                           std::string interactions = "", bool initialStateCheck = false);
    void AddBinding(InputBinding binding) { bindings.push_back(std::move(binding)); }

    InputAction* FindAction(std::string_view actionName) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions; }
    const std::vector<InputBinding>& AllBindings() const { return bindings; }
    std::optional<std::string> bindingMask;  // only bindings of this group count, when set

    void Enable();
    void Disable();
    bool Enabled() const;

private:
    std::string name;
    std::vector<std::unique_ptr<InputAction>> actions;
    std::vector<InputBinding> bindings;
};

class InputActionAsset {
public:
    // Throws std::invalid_argument on malformed text.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);

    const std::string& Name() const { return name; }
    InputActionMap* FindActionMap(std::string_view mapName) const;
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return controlSchemes; }
    // "Gameplay/Tap" or a bare action name searched over every map.
    InputAction* FindAction(std::string_view path) const;
    // The first binding of `action` whose path equals `path`; -1 when none.
    int FindBinding(const InputAction& action, std::string_view path) const;
    std::optional<int> FindControlSchemeIndex(std::string_view schemeName) const;
    bool Contains(const InputAction& action) const;
    std::vector<InputAction*> AllActions() const;
    // Devices the control schemes mention, in scheme order without repeats.
    std::vector<std::string> Devices() const;

    void SetBindingMask(std::optional<std::string> group);
    void Enable();
    void Disable();

private:
    std::string name;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<InputControlScheme> controlSchemes;
};

}  // namespace Platform
