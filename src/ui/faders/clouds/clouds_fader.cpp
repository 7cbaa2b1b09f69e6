#include "ui/faders/clouds/clouds_fader.h"

#include "platform/tween.h"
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
    Owner().SetActive(false);
    transition->Show();
    auto* clouds = transition;
    tweens->DelayedCall(duration, lifetime.Guarded([this, clouds, onFinished = std::move(onFinished)] {
        Owner().SetActive(true);
        if (onFinished) onFinished();
        clouds->Hide();
    }))->SetUnscaled();
}

void CloudsFader::FadeOut(Callback onFinished) {
    if (!transition) {
        if (onFinished) onFinished();
        return;
    }
    transition->Show();
    auto* clouds = transition;
    tweens->DelayedCall(duration, lifetime.Guarded([clouds, onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
        clouds->Hide();
    }))->SetUnscaled();
}

}  // namespace Corvid::Ui::Faders::Clouds
