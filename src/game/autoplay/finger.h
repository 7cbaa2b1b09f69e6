#pragma once
// A finger on the screen for the players the program plays itself (the bot, the human model): every
// tap goes through Platform::FeedPointer, the path a touch takes (the UI first, then the game's
// input), pressed on one frame and lifted on the next. It finds the button of the window that is up
// (home, colour-mix tutorial, level completed, level failed) and taps it once the UI would give it
// the tap.

#include <glm/vec2.hpp>

#include <optional>

#include "platform/canvas.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class Finger {
public:
    explicit Finger(Corvid::Ui::UiBuilder& windows) : windows(windows) {}

    // Lifts a tap pressed on the last frame; true when it did, and nothing else should be done this frame.
    bool Lift();
    // The button of the window that is up, and whether that window is a level's result; none when no such window is up.
    Platform::Button* WindowButton(bool& result) const;
    // Taps `button` once, as soon as it is interactable and nothing lies over it.
    void PressWhenReachable(Platform::Button& button);
    // The window holding `button` has finished its entrance.
    static bool WindowOpen(const Platform::Button& button);
    // The window that was tapped is gone; the next one's button may be tapped.
    void WindowGone() { pressed = nullptr; }
    // Taps a point of the play field that no UI element covers, so the tap reaches the game.
    void TapPlayField();

private:
    void Tap(glm::vec2 screenPoint);

    Corvid::Ui::UiBuilder& windows;
    std::optional<glm::vec2> release;          // a tap's release, fed on the frame after its press
    const Platform::Button* pressed = nullptr;  // the window button tapped last; tapped once
};

}  // namespace Orvane::Splotter
