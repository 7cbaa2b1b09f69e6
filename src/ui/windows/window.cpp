/*
 * Drives a window's showing, hiding and closing: each does its immediate part, then hands the
 * fader a callback with the rest. The open flag turns true only once the fade-in completes, but
 * false as soon as Hide or Close begins.
 */
#include "ui/windows/window.h"

namespace Corvid::Ui {

void Window<void>::Awake() { CurrentFader(); }

Faders::UiFader& Window<void>::CurrentFader() {
    // Looked up lazily as well: a window under an inactive parent is shown before it ever wakes.
    if (!Fader) Fader = Owner().GetComponent<Faders::UiFader>();
    if (!Fader) Fader = &Owner().AddComponent<Faders::DefaultFader>();
    return *Fader;
}

void Window<void>::Show() {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    opening.Invoke();
    CurrentFader().FadeIn(lifetime.Guarded([this] {
        IsHidden = false;
        open = true;
        opened.Invoke();
        OnWindowOpened();
    }));
}

void Window<void>::Hide() {
    IsHidden = true;
    open = false;
    // Deactivation waits for the fade to end, since the object must stay active while its exit
    // plays.
    CurrentFader().FadeOut(lifetime.Guarded([this] { Owner().SetActive(false); }));
}

void Window<void>::Close() {
    if (IsStatic() || Owner().IsDestroyed()) return;
    open = false;
    BeforeClosing();
    closing.Invoke();
    CurrentFader().FadeOut(lifetime.Guarded([this] {
        closed.Invoke();
        // A Closed listener may already have destroyed the object.
        if (!Owner().IsDestroyed()) Owner().Destroy();
    }));
}

void Window<void>::ShowWithOptions(std::shared_ptr<IWindowOptions>) {
    Platform::Log::Error(fmt::format("Window {0} can not parse any options, use Window<T> instead", Owner().Name()));
}

}  // namespace Corvid::Ui
