/*
 * Turns raw control changes into the started, performed and canceled events of named actions. An
 * asset parsed from JSON owns maps, and each map owns its actions and the bindings that tie
 * control paths to them by action name. An enabled action subscribes to the input system: control
 * changes drive its phases, while the per-update signal ends taps held too long and makes the
 * initial state check. The binding mask lives on the map and is read at every lookup. Handlers may
 * disable an action while it is raising an event, so the code checks its state again after several
 * of the raises.
 */
#include "platform/input/input_actions.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

// Returns views into the given text, which must outlive them. Empty parts are dropped: "A;;B"
// gives A and B.
std::vector<std::string_view> SplitGroups(std::string_view groups) {
    std::vector<std::string_view> out;
    while (!groups.empty()) {
        auto semicolon = groups.find(';');
        auto part = groups.substr(0, semicolon);
        if (!part.empty()) out.push_back(part);
        if (semicolon == std::string_view::npos) break;
        groups.remove_prefix(semicolon + 1);
    }
    return out;
}

bool IsVectorControl(std::string_view path) { return path.ends_with("/position"); }

// Names must match exactly, including case. The exception is not a JSON one, so it passes through
// the catch in FromJson unchanged.
InputActionType TypeFromName(const std::string& text) {
    if (text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    throw std::invalid_argument("Unknown input action type '" + text + "'");
}

}  // namespace

// A binding without groups belongs to none, so any mask that is set excludes it.
bool InputBinding::InGroup(std::string_view group) const {
    auto list = SplitGroups(groups);
    return std::find(list.begin(), list.end(), group) != list.end();
}

// ---- InputAction -------------------------------------------------------------------------------

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type, std::string expectedControlType,
                         std::string interactions, bool initialStateCheck)
    : map(map),
      name(std::move(name)),
      type(type),
      expectedControlType(std::move(expectedControlType)),
      interactions(std::move(interactions)),
      initialStateCheck(initialStateCheck) {}

// The subscriptions capture this action's address and must be gone before it is.
InputAction::~InputAction() { Disable(); }

// Calling this on an enabled action does nothing, so a press in progress is kept and no second
// subscription is made.
void InputAction::Enable() {
    if (enabled) return;
    enabled = true;
    phase = InputActionPhase::Waiting;
    pressed = tapping = false;
    system = &InputSystem::Current();
    controlChanges = system->OnControlChanged().Subscribe([this](const ControlChange& change) {
        if (Listens(change.path)) OnControlChanged(change);
    });
    inputUpdates = system->OnInputUpdate().Subscribe([this](double time) { OnInputUpdate(time); });
    // The check waits for the next input update instead of raising events from inside Enable.
    pendingInitialCheck = initialStateCheck;
}

// Resets the state without raising Canceled, so a listener that tracks a held button is not told
// of a release here.
void InputAction::Disable() {
    if (!enabled) return;
    enabled = false;
    phase = InputActionPhase::Waiting;
    pressed = tapping = pendingInitialCheck = false;
    controlChanges.Disconnect();
    inputUpdates.Disconnect();
    system = nullptr;
}

// The pointers refer to the map's own list, so do not keep them while bindings are being added.
std::vector<const InputBinding*> InputAction::Bindings() const {
    std::vector<const InputBinding*> out;
    for (auto& binding : map.AllBindings())
        if (Uses(binding)) out.push_back(&binding);
    return out;
}

// The link is by name, not by pointer. With no mask set, every binding that names this action
// counts.
bool InputAction::Uses(const InputBinding& binding) const {
    return binding.action == name && (!map.bindingMask || binding.InGroup(*map.bindingMask));
}

bool InputAction::Listens(std::string_view path) const {
    // Asked of every action for every control change: walked in place, nothing gathered.
    for (auto& binding : map.AllBindings())
        if (binding.path == path && Uses(binding)) return true;
    return false;
}

// The first usable binding on this path with its own interactions wins, and the action's setting
// is the fallback.
std::string InputAction::InteractionFor(std::string_view path) const {
    for (auto& binding : map.AllBindings())
        if (binding.path == path && Uses(binding) && !binding.interactions.empty()) return binding.interactions;
    return interactions;
}

// Takes the strongest of all button bindings, not just the one that changed. If two keys are bound
// and both held, releasing one still leaves 1, so the action stays pressed until the second is
// released. Position controls are left out because they carry a vector.
float InputAction::ActuationOfBindings() const {
    float value = 0.0f;
    for (auto& binding : map.AllBindings())
        if (Uses(binding) && !IsVectorControl(binding.path)) value = std::max(value, system->ReadButton(binding.path));
    return value;
}

void InputAction::Raise(InputActionPhase newPhase, double time) {
    // The phase is set before the handlers run, so they see the new one, and a handler that calls
    // Disable has its reset to Waiting kept.
    phase = newPhase;
    InputActionContext context{this, newPhase, time, startTime, vector, button};
    switch (newPhase) {
        case InputActionPhase::Started: started.Invoke(context); break;
        case InputActionPhase::Performed: performed.Invoke(context); break;
        case InputActionPhase::Canceled: canceled.Invoke(context); break;
        default: break;
    }
}

void InputAction::OnControlChanged(const ControlChange& change) {
    if (!enabled) return;
    if (type == InputActionType::Value || type == InputActionType::PassThrough) {
        vector = change.vector;
        button = change.button;
        // True only for the first change after Enable, because the phase then stays at Performed.
        // Value raises Started and Performed for that change and Performed alone for later ones;
        // PassThrough raises only Performed.
        if (phase != InputActionPhase::Started && phase != InputActionPhase::Performed) {
            startTime = change.time;
            if (type == InputActionType::Value) Raise(InputActionPhase::Started, change.time);
        }
        Raise(InputActionPhase::Performed, change.time);
        return;
    }

    vector = change.vector;
    button = ActuationOfBindings();
    // The pressed flag turns the level into edges, so further changes above the press point raise
    // nothing.
    bool down = button >= PressPoint::Default;
    if (down && !pressed) {
        pressed = true;
        startTime = change.time;
        // The interaction is remembered from the press, so the release follows the same rule even
        // if another binding's control causes it.
        activeInteraction = InteractionFor(change.path);
        tapping = activeInteraction == "Tap";
        Raise(InputActionPhase::Started, change.time);
        // A plain button performs at once, while a tap has to wait for its release. The Started
        // handler may have disabled the action, hence the second check of enabled.
        if (!tapping && enabled) Raise(InputActionPhase::Performed, change.time);
    } else if (!down && pressed) {
        pressed = false;
        if (activeInteraction == "Tap") {
            if (!tapping) return;  // already cancelled when it was held too long
            tapping = false;
            // The time is checked again here because the release can arrive before an update has
            // noticed that the limit passed. With a limit of 0.2 s, a press at 1.0 released at
            // 1.15 performs, and one released at 1.3 cancels.
            if (change.time - startTime <= TapInteraction::MaxDuration) Raise(InputActionPhase::Performed, change.time);
            else Raise(InputActionPhase::Canceled, change.time);
        } else {
            // For a plain button, Canceled is the normal sign of release, not a failure.
            Raise(InputActionPhase::Canceled, change.time);
        }
        if (enabled) phase = InputActionPhase::Waiting;
    }
}

void InputAction::OnInputUpdate(double time) {
    if (!enabled) return;
    // Cancels a tap as soon as it is too long, without waiting for the release. Since pressed
    // stays true, the later release is still recognised and ends silently.
    if (tapping && time - startTime > TapInteraction::MaxDuration) {
        tapping = false;
        Raise(InputActionPhase::Canceled, time);
        if (enabled) phase = InputActionPhase::Waiting;
    }
    // If a Canceled handler above disabled the action, this flag is already cleared, so the null
    // system is not read.
    if (pendingInitialCheck) {
        pendingInitialCheck = false;
        for (auto* binding : Bindings()) {
            // Only position controls are checked, and one at exactly (0, 0) counts as having no
            // value yet.
            if (!IsVectorControl(binding->path)) continue;
            auto value = system->ReadVector(binding->path);
            if (value == glm::vec2(0.0f)) continue;
            // Feeds the current position through the normal path as if it had just changed, so a
            // pointer that is already resting somewhere reaches the action without moving. Only
            // the first such binding is used.
            OnControlChanged({binding->path, value, 0.0f, time});
            break;
        }
    }
}

// ---- InputActionMap ----------------------------------------------------------------------------

InputAction& InputActionMap::AddAction(std::string actionName, InputActionType type, std::string expectedControlType,
                                       std::string interactions, bool initialStateCheck) {
    // Each action is allocated separately, so the returned reference stays valid as the list
    // grows. The action refers back to this map, which must therefore not move.
    actions.push_back(std::make_unique<InputAction>(*this, std::move(actionName), type, std::move(expectedControlType),
                                                    std::move(interactions), initialStateCheck));
    return *actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view actionName) const {
    for (auto& action : actions)
        if (action->Name() == actionName) return action.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& action : actions) action->Enable();
}

void InputActionMap::Disable() {
    for (auto& action : actions) action->Disable();
}

bool InputActionMap::Enabled() const {
    // all_of is true for an empty list, so the first test makes a map without actions count as not
    // enabled. One disabled action makes the whole map report false.
    return !actions.empty() && std::all_of(actions.begin(), actions.end(), [](auto& a) { return a->Enabled(); });
}

// ---- InputActionAsset --------------------------------------------------------------------------

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    auto asset = std::make_unique<InputActionAsset>();
    try {
        auto json = nlohmann::json::parse(text);
        asset->name = json.value("name", "");
        // "maps" is required, while actions, bindings and control schemes may be missing and then
        // count as empty. An action without a type is a Button.
        for (auto& mapJson : json.at("maps")) {
            auto map = std::make_unique<InputActionMap>(mapJson.at("name").get<std::string>());
            for (auto& a : mapJson.value("actions", nlohmann::json::array()))
                map->AddAction(a.at("name").get<std::string>(), TypeFromName(a.value("type", "Button")),
                               a.value("expectedControlType", ""), a.value("interactions", ""),
                               a.value("initialStateCheck", false));
            for (auto& b : mapJson.value("bindings", nlohmann::json::array())) {
                InputBinding binding{b.at("path").get<std::string>(), b.at("action").get<std::string>(),
                                     b.value("groups", ""), b.value("interactions", "")};
                // Actions are read before bindings so that this lookup can reject a misspelt name
                // at load time; otherwise the binding would match nothing.
                if (!map->FindAction(binding.action))
                    throw std::invalid_argument("Binding " + binding.path + " names unknown action " + binding.action);
                map->AddBinding(std::move(binding));
            }
            asset->maps.push_back(std::move(map));
        }
        for (auto& s : json.value("controlSchemes", nlohmann::json::array())) {
            InputControlScheme scheme{s.at("name").get<std::string>(), s.value("bindingGroup", "")};
            for (auto& d : s.value("devices", nlohmann::json::array())) {
                auto path = d.at("devicePath").get<std::string>();
                (d.value("isOptional", false) ? scheme.optionalDevices : scheme.requiredDevices).push_back(path);
            }
            asset->controlSchemes.push_back(std::move(scheme));
        }
    } catch (const nlohmann::json::exception& e) {
        // Callers get std::invalid_argument for broken JSON as well as for unknown names, so one
        // handler covers both.
        throw std::invalid_argument(std::string("Malformed input actions: ") + e.what());
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view mapName) const {
    for (auto& map : maps)
        if (map->Name() == mapName) return map.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
    auto slash = path.find('/');
    // "Player/Jump" looks only in the map Player, with no fallback to the others. Plain "Jump"
    // returns the first match in map order.
    if (slash != std::string_view::npos) {
        auto* map = FindActionMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (auto& map : maps)
        if (auto* action = map->FindAction(path)) return action;
    return nullptr;
}

// The index counts within the action's own map, not across the asset, and ignores the binding
// mask. Comparing addresses as well as names keeps an action of the same name in another map from
// matching.
int InputActionAsset::FindBinding(const InputAction& action, std::string_view path) const {
    for (auto& map : maps) {
        auto& bindings = map->AllBindings();
        for (size_t i = 0; i < bindings.size(); ++i)
            if (bindings[i].action == action.Name() && bindings[i].path == path && map->FindAction(action.Name()) == &action)
                return static_cast<int>(i);
    }
    return -1;
}

std::optional<int> InputActionAsset::FindControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < controlSchemes.size(); ++i)
        if (controlSchemes[i].name == schemeName) return static_cast<int>(i);
    return std::nullopt;
}

// Compares addresses, so an action of the same name from another asset is not contained.
bool InputActionAsset::Contains(const InputAction& action) const {
    for (auto& map : maps)
        for (auto& a : map->Actions())
            if (a.get() == &action) return true;
    return false;
}

std::vector<InputAction*> InputActionAsset::AllActions() const {
    std::vector<InputAction*> out;
    for (auto& map : maps)
        for (auto& a : map->Actions()) out.push_back(a.get());
    return out;
}

// Each device path appears once, in order of first use, with a scheme's required devices ahead of
// its optional ones.
std::vector<std::string> InputActionAsset::Devices() const {
    std::vector<std::string> out;
    for (auto& scheme : controlSchemes)
        for (auto* list : {&scheme.requiredDevices, &scheme.optionalDevices})
            for (auto& d : *list)
                if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    return out;
}

// Takes effect at the next lookup, without enabling the actions again. An empty optional lifts the
// mask.
void InputActionAsset::SetBindingMask(std::optional<std::string> group) {
    for (auto& map : maps) map->bindingMask = group;
}

// Actions that are already enabled keep their phase and any press in progress.
void InputActionAsset::Enable() {
    for (auto& map : maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (auto& map : maps) map->Disable();
}

}  // namespace Platform
