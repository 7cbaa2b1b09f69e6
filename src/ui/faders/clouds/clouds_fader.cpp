/*
 * Hides a window's appearance or exit behind the scene's clouds. Both fades raise the clouds, wait
 * for the duration, let the window change, then lower them; without a transition they call back
 * immediately.
 */
#include "ui/faders/clouds/clouds_fader.h"

#include "ui/faders/clouds/clouds_transition.h"

namespace Corvid::Ui::Faders::Clouds {

void CloudsFader::Awake() {
    auto* scene = Owner().OwnerScene();
    if (!scene) return;
    auto found = scene->FindComponents<CloudsTransition>(true);
    if (!found.empty()) transition = found.front();
}

void CloudsFader::FadeIn(Callback onFinished) {
    if (!transition) {
        if (onFinished) onFinished();
        return;
    }
    // The window stays inactive until the clouds have had their time to cover the screen.
    Owner().SetActive(false);
    transition->Show();
    auto* clouds = transition;
    AfterTheCover([this, clouds, onFinished = std::move(onFinished)] {
        Owner().SetActive(true);
        if (onFinished) onFinished();
        clouds->Hide();
    });
}

void CloudsFader::FadeOut(Callback onFinished) {
    if (!transition) {
        if (onFinished) onFinished();
        return;
    }
    transition->Show();
    auto* clouds = transition;
    // Captures the clouds but not the fader, so Hide needs nothing from a window that onFinished
    // may have removed.
    AfterTheCover([clouds, onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
        clouds->Hide();
    });
}

Platform::Task<> CloudsFader::AfterTheCover(Callback then) {
    // Taken before the wait; if the fader dies meanwhile, the step is dropped.
    auto alive = lifetime.Guard();
    co_await frames->Seconds(duration);
    if (alive.Alive()) then();
}

}  // namespace Corvid::Ui::Faders::Clouds
