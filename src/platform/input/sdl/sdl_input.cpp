/*
 * Translates SDL events into the platform's pointer, button and key events. Mouse motion, the left
 * button and the driving finger go through FeedPointer, where the UI may take them, while right
 * and middle buttons and keys are queued directly. Points are converted from window to
 * logical-screen coordinates on the way. The one thing remembered between events is which finger
 * drives the pointer, so finger events must be fed in the order they happened.
 */
#include "platform/input/sdl/sdl_input.h"

#include <optional>

#include "platform/input/input_system.h"
#include "platform/input/pointer_feed.h"
#include "platform/render/screen.h"

namespace Platform {
namespace {

// Empty while no finger drives the pointer.
std::optional<SDL_FingerID> primaryFinger;

Key KeyFromSdl(SDL_Keycode code) {
    // The three ranges rely on Key listing letters, digits and function keys without gaps, in
    // SDL's order: SDLK_c is 2 past SDLK_a and gives Key::C.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_BACKQUOTE: return Key::Backquote;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Window pixels (top-left origin) to the logical screen (bottom-left origin, y up), which the UI and
// the game share.
glm::vec2 FromWindow(glm::vec2 windowPoint) { return Screen::WindowToScreen(windowPoint); }

}  // namespace

void FeedSdlInputEvent(const SDL_Event& event) {
    auto& input = InputSystem::Current();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            FeedPointer(PointerDevice::Mouse, PointerPhase::Move, FromWindow({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            glm::vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            if (event.button.button == SDL_BUTTON_LEFT) {
                FeedPointer(PointerDevice::Mouse, down ? PointerPhase::Down : PointerPhase::Up, FromWindow(at));
            } else if (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE) {
                auto button = event.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right : MouseButton::Middle;
                input.QueueMouseButton(button, down, FromWindow(at));
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down drives the pointer until it lifts.
            if (event.type == SDL_FINGERDOWN && !primaryFinger) primaryFinger = event.tfinger.fingerId;
            // Drops whatever other fingers do, including their release, so a second finger cannot
            // end the first one's press.
            if (!primaryFinger || *primaryFinger != event.tfinger.fingerId) return;
            auto window = glm::vec2(Screen::WindowSize());
            // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide
            // is 400.
            glm::vec2 at{event.tfinger.x * window.x, event.tfinger.y * window.y};
            auto phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                         : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
            // The next finger to go down can now take over. One already resting on the screen does
            // not, because only a finger-down event claims the pointer.
            if (event.type == SDL_FINGERUP) primaryFinger.reset();
            FeedPointer(PointerDevice::Touchscreen, phase, FromWindow(at));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-down events; only the real press and release
            // are passed on.
            if (event.key.repeat) return;
            auto key = KeyFromSdl(event.key.keysym.sym);
            // Unmapped keys all become Key::Unknown and would share one held state, so they are
            // dropped.
            if (key != Key::Unknown) input.QueueKey(key, event.type == SDL_KEYDOWN);
            return;
        }
        default:
            return;
    }
}

}  // namespace Platform
