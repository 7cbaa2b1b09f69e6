/*
 * Turns a decision to tap into a pointer press and its release, fed by separate calls. Tap feeds
 * the Down and stores its point in release; the next Lift feeds the Up at that same point and
 * empties it, so Lift has to run before anything that may tap again. PressWhenReachable remembers
 * the button it tapped until WindowGone clears it.
 */
#include "game/autoplay/finger.h"

#include <array>

#include "game/tutorials/mix_tutorial_window.h"
#include "level/levels.h"
#include "platform/input.h"

namespace Orvane::Splotter {

bool Finger::Lift() {
    if (!release) return false;
    Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Up, *release);
    release.reset();
    return true;
}

Platform::Button* Finger::WindowButton(bool& result) const {
    result = false;
    for (auto* window : windows.CurrentWindows()) {
        const auto loop = Levels::LoopWindowOf(*window);
        // The first window in the list that matches decides; others are passed over. Home and the
        // tutorial leave result false.
        if (loop == Levels::LoopWindow::Home) return Levels::LoopButtonOf(*window);
        if (auto* tutorial = dynamic_cast<MixTutorialWindow*>(window)) return tutorial->closeButton;
        result = loop == Levels::LoopWindow::Completed || loop == Levels::LoopWindow::Failed;
        if (result) return Levels::LoopButtonOf(*window);
    }
    return nullptr;
}

void Finger::PressWhenReachable(Platform::Button& button) {
    if (pressed == &button) return;
    auto* rect = button.Owner().GetComponent<Platform::RectTransform>();
    const Platform::Canvas* canvas = nullptr;
    for (auto* object = &button.Owner(); object && !canvas; object = object->Parent()) canvas = object->GetComponent<Platform::Canvas>();
    if (!rect || !canvas) return;
    const glm::vec2 centre = canvas->CanvasToScreen(rect->CanvasRect().Center());
    // Only once the UI would give this very button the tap: the window's entrance may still be
    // fading it in, or something may lie over it.
    if (Platform::UiRaycast(centre).selectable != &button || !button.IsInteractable()) return;
    // Set only once the checks above have passed, so a button still covered is tried again on the
    // next call.
    pressed = &button;
    Tap(centre);
}

bool Finger::WindowOpen(const Platform::Button& button) {
    for (auto* object = &button.Owner(); object; object = object->Parent())
        if (auto* window = object->GetComponent<Corvid::Ui::Window<>>()) return window->IsOpen();
    return false;
}

void Finger::TapPlayField() {
    static constexpr std::array<glm::vec2, 4> points{{{360, 900}, {360, 400}, {120, 640}, {600, 640}}};
    for (auto point : points)
        if (!Platform::UiHitTest(point)) return Tap(point);
    Tap(points.front());
}

void Finger::Tap(glm::vec2 screenPoint) {
    Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Down, screenPoint);
    // There is one slot: a second press before Lift would overwrite this point, and the first
    // would never get its Up.
    release = screenPoint;
}

}  // namespace Orvane::Splotter
