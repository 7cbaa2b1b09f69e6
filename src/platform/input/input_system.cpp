/*
 * Turns raw pointer, mouse and key events into stored control state and change notices. The Queue
 * methods only append; Update, driven by the runner's own Update, takes the whole batch and Apply
 * sends each event through SetPosition and SetButton, which store a value and notify listeners
 * only when it differs. Polling methods read that same state, so between updates they show the
 * result of the last applied batch. One runner pointer for the process, with the engine it was
 * made for, lets Of find the system again.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace Platform {
namespace {

// Indexed by the numeric value of Key, so the order must match the enumeration entry for entry; a
// key added in only one place shifts or blanks the names after it.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> keyNames = {
    "unknown", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "digit0", "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7",
    "digit8", "digit9", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "escape",
    "space", "enter", "tab", "backspace", "delete", "backquote", "leftArrow", "rightArrow", "upArrow", "downArrow",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
};

// Same order as MouseButton and the mouse state array: one index serves all three.
constexpr std::array<std::string_view, 3> mouseButtonPaths = {"<Mouse>/leftButton", "<Mouse>/rightButton",
                                                               "<Mouse>/middleButton"};
constexpr std::string_view keyboardPrefix = "<Keyboard>/";

InputRunner* runnerInstance = nullptr;
Engine* runnerEngine = nullptr;

}  // namespace

// An out-of-range value such as Key::Count throws std::out_of_range, because at() checks the
// index.
std::string_view KeyName(Key key) { return keyNames.at(static_cast<size_t>(key)); }

Key KeyFromName(std::string_view name) {
    for (size_t i = 0; i < keyNames.size(); ++i)
        if (keyNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

InputSystem& InputSystem::Current() { return Of(Engine::Current()); }

InputSystem& InputSystem::Of(Engine& engine) {
    // A runner made for a different engine does not count, so asking for another engine creates a
    // new one and moves both pointers to it.
    if (!runnerInstance || runnerEngine != &engine) {
        auto& object = engine.Scenes().Persistent().CreateObject("InputRunner");
        runnerInstance = &object.AddComponent<InputRunner>();
        runnerEngine = &engine;
    }
    return runnerInstance->System();
}

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() = default;

void InputSystem::QueuePointerMove(PointerDevice device, glm::vec2 position) {
    queue.push_back({RawEvent::Kind::Move, device, position});
}

void InputSystem::QueuePointerDown(PointerDevice device, glm::vec2 position) {
    queue.push_back({RawEvent::Kind::Down, device, position});
}

void InputSystem::QueuePointerUp(PointerDevice device, glm::vec2 position) {
    queue.push_back({RawEvent::Kind::Up, device, position});
}

void InputSystem::QueueMouseButton(MouseButton button, bool down, glm::vec2 position) {
    RawEvent event{RawEvent::Kind::Mouse, PointerDevice::Mouse, position};
    event.button = button;
    event.down = down;
    queue.push_back(event);
}

void InputSystem::QueueKey(Key key, bool down) {
    RawEvent event{RawEvent::Kind::Key};
    event.key = key;
    event.down = down;
    queue.push_back(event);
}

bool InputSystem::WasAnyMouseButtonPressedThisFrame() const {
    // A button never pressed has pressedFrame 0, so frame 0, before the first update, must not
    // match it.
    return std::any_of(mouse.begin(), mouse.end(), [&](const ButtonState& b) { return frame != 0 && b.pressedFrame == frame; });
}

glm::vec2 InputSystem::ReadVector(std::string_view path) const {
    if (path == "<Pointer>/position") return pointerPosition;
    if (path == "<Mouse>/position") return mousePosition;
    if (path == "<Touchscreen>/position") return touchPosition;
    return glm::vec2(0.0f);
}

float InputSystem::ReadButton(std::string_view path) const {
    if (path == "<Pointer>/press") return pointerPressed ? 1.0f : 0.0f;
    if (path == "<Touchscreen>/press") return touchPressed ? 1.0f : 0.0f;
    for (size_t i = 0; i < mouseButtonPaths.size(); ++i)
        if (path == mouseButtonPaths[i]) return mouse[i].held ? 1.0f : 0.0f;
    if (path.starts_with(keyboardPrefix)) {
        // "<Keyboard>/f5" loses its 11-character prefix and "f5" gives Key::F5. A name not in the
        // table gives Unknown, which reads as released whatever its slot holds.
        auto key = KeyFromName(path.substr(keyboardPrefix.size()));
        return key != Key::Unknown && keys[Index(key)].held ? 1.0f : 0.0f;
    }
    return 0.0f;
}

void InputSystem::Update(long frameNumber, double time) {
    // Set before anything is applied, since presses are stamped with it. The entire batch also
    // shares one time, so a press and release queued together carry equal times.
    frame = frameNumber;
    // Timeouts and initial-state checks see the state the previous frame left, before new events.
    inputUpdate.Invoke(time);
    // Events queued by listeners' handlers wait for the next update.
    applying.swap(queue);
    for (auto& event : applying) Apply(event, time);
    // Without this, the next swap would hand these events back to the queue and they would be
    // applied again.
    applying.clear();
}

void InputSystem::Apply(const RawEvent& event, double time) {
    switch (event.kind) {
        case RawEvent::Kind::Move:
            SetPosition(event.device, event.position, time);
            break;
        case RawEvent::Kind::Down:
        case RawEvent::Kind::Up: {
            bool down = event.kind == RawEvent::Kind::Down;
            // The position first: whoever reacts to the press reads where it happened.
            SetPosition(event.device, event.position, time);
            if (event.device == PointerDevice::Mouse) {
                auto& left = mouse[0];
                // Stamped before SetButton changes held, and only on a real transition: a repeated
                // down is no new press. A press and release in one batch leave held false, yet
                // still count as pressed this frame.
                if (down && !left.held) left.pressedFrame = frame;
                SetButton(mouseButtonPaths[0], left.held, down, time);
            } else {
                SetButton("<Touchscreen>/press", touchPressed, down, time);
            }
            SetButton("<Pointer>/press", pointerPressed, down, time);
            break;
        }
        case RawEvent::Kind::Mouse: {
            if (event.button == MouseButton::Left) {
                // Takes the pointer path so that a left click also moves the pointer and drives
                // "<Pointer>/press"; the other buttons change only their own control.
                Apply({event.down ? RawEvent::Kind::Down : RawEvent::Kind::Up, PointerDevice::Mouse, event.position}, time);
                break;
            }
            auto& state = mouse[static_cast<size_t>(event.button)];
            if (event.down && !state.held) state.pressedFrame = frame;
            SetButton(mouseButtonPaths[static_cast<size_t>(event.button)], state.held, event.down, time);
            break;
        }
        case RawEvent::Kind::Key: {
            auto& state = keys[Index(event.key)];
            if (event.down && !state.held) state.pressedFrame = frame;
            // The string lives only for this call and the change holds a view of it, so a listener
            // that keeps the path must copy it.
            std::string path = std::string(keyboardPrefix) + std::string(KeyName(event.key));
            SetButton(path, state.held, event.down, time);
            break;
        }
    }
}

void InputSystem::SetPosition(PointerDevice device, glm::vec2 position, double time) {
    auto& own = device == PointerDevice::Mouse ? mousePosition : touchPosition;
    std::string_view ownPath = device == PointerDevice::Mouse ? "<Mouse>/position" : "<Touchscreen>/position";
    currentPointer = device;
    if (own != position) {
        own = position;
        Notify({ownPath, position, 0.0f, time});
    }
    // Compared separately from the device's own position. With the mouse at (10,10) and a finger
    // then at (50,50), a mouse event at (10,10) changes nothing for the mouse but brings the
    // shared pointer back from (50,50).
    if (pointerPosition != position) {
        pointerPosition = position;
        Notify({"<Pointer>/position", position, 0.0f, time});
    }
}

void InputSystem::SetButton(std::string_view path, bool& state, bool down, double time) {
    if (state == down) return;
    // Stored before notifying, so a handler that reads the control back gets the new value.
    state = down;
    Notify({path, pointerPosition, down ? 1.0f : 0.0f, time});
}

void InputSystem::Notify(const ControlChange& change) { controlChanged.Invoke(change); }

InputRunner::~InputRunner() {
    // A runner for another engine may have taken the pointer already; destroying the older one
    // must not clear it.
    if (runnerInstance == this) runnerInstance = nullptr;
}

void InputRunner::Update() { system.Update(Time::FrameCount(), Time::UnscaledNow()); }

}  // namespace Platform
