#pragma once
// The device side of input: one pointer (mouse and finger are the same pointer, whichever moved
// last), mouse buttons and the keyboard. Raw events are queued by the window loop (or a test) and
// applied once a frame, at the start of the frame's updates, by the engine's input runner; the
// input actions bound to the controls that changed are told in event order.
//
// Positions are screen pixels of the logical screen, origin at the bottom-left, y up.
//
// Controls are named by path, as action bindings name them:
//   "<Pointer>/position", "<Pointer>/press", "<Mouse>/position", "<Mouse>/leftButton",
//   "<Mouse>/rightButton", "<Mouse>/middleButton", "<Touchscreen>/position", "<Touchscreen>/press",
//   "<Keyboard>/<key>" with the key's name ("a", "f1", "space", "leftCtrl", ...).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/util/event.h"

namespace Platform {

class Engine;

enum class PointerDevice { Mouse, Touchscreen };
enum class MouseButton { Left, Right, Middle };

enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Enter, Tab, Backspace, Delete, Backquote,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};

std::string_view KeyName(Key key);  // "a", "digit1", "f5", "space", "leftCtrl"
Key KeyFromName(std::string_view name);

// What an action is told when one of its controls changes.
struct ControlChange {
    std::string_view path;
    glm::vec2 vector{0.0f};  // position controls
    float button = 0.0f;     // button controls: 1 pressed, 0 released
    double time = 0.0;       // unscaled seconds
};

class InputSystem {
public:
    // The running engine's input system; its runner object is created on first use.
    static InputSystem& Current();
    static InputSystem& Of(Engine& engine);  // `engine`'s, its runner created on first use

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Raw events, applied at the next input update in the order queued.
    void QueuePointerMove(PointerDevice device, glm::vec2 position);
    void QueuePointerDown(PointerDevice device, glm::vec2 position);
    void QueuePointerUp(PointerDevice device, glm::vec2 position);
    void QueueMouseButton(MouseButton button, bool down, glm::vec2 position);
    void QueueKey(Key key, bool down);

    glm::vec2 PointerPosition() const { return pointerPosition; }
    PointerDevice CurrentPointer() const { return currentPointer; }
    bool IsPointerPressed() const { return pointerPressed; }
    bool IsKeyHeld(Key key) const { return keys[Index(key)].held; }
    bool WasKeyPressedThisFrame(Key key) const { return keys[Index(key)].pressedFrame == frame && frame != 0; }
    bool IsMouseButtonHeld(MouseButton button) const { return mouse[static_cast<size_t>(button)].held; }
    bool WasMouseButtonPressedThisFrame(MouseButton button) const {
        return mouse[static_cast<size_t>(button)].pressedFrame == frame && frame != 0;
    }
    bool WasAnyMouseButtonPressedThisFrame() const;

    // Current value of a control by path (zero for unknown paths).
    glm::vec2 ReadVector(std::string_view path) const;
    float ReadButton(std::string_view path) const;

    // Every control change, to every subscriber (each picks the paths it listens to); and once a
    // frame, before that frame's changes, the unscaled time (for timeouts).
    Sink<const ControlChange&> OnControlChanged() { return controlChanged; }
    Sink<double> OnInputUpdate() { return inputUpdate; }

    // Applies the queued events; called once a frame by the runner (and by tests without frames).
    void Update(long frameNumber, double time);

private:
    struct RawEvent {
        enum class Kind { Move, Down, Up, Mouse, Key } kind;
        PointerDevice device = PointerDevice::Mouse;
        glm::vec2 position{0.0f};
        MouseButton button = MouseButton::Left;
        Key key = Key::Unknown;
        bool down = false;
    };
    struct ButtonState {
        bool held = false;
        long pressedFrame = 0;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void Apply(const RawEvent& event, double time);
    void SetPosition(PointerDevice device, glm::vec2 position, double time);
    void SetButton(std::string_view path, bool& state, bool down, double time);
    void Notify(const ControlChange& change);

    std::vector<RawEvent> queue;
    std::vector<RawEvent> applying;                  // the batch being applied; kept for its capacity
    Event<const ControlChange&> controlChanged;
    Event<double> inputUpdate;
    glm::vec2 pointerPosition{0.0f}, mousePosition{0.0f}, touchPosition{0.0f};
    PointerDevice currentPointer = PointerDevice::Mouse;
    bool pointerPressed = false, touchPressed = false;
    std::array<ButtonState, 3> mouse{};
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    long frame = 0;
};

// The frame loop's side: applies queued input at the start of each frame's updates.
class InputRunner final : public Component {
public:
    ~InputRunner() override;
    InputSystem& System() { return system; }

protected:
    void Update() override;

private:
    InputSystem system;
};

}  // namespace Platform
