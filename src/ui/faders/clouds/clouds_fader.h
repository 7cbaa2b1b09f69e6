#pragma once
// A window that opens and closes under the scene's clouds: the clouds cover the screen for
// `duration` seconds of real time while the window appears or goes. With no clouds in the scene it
// reports at once, like the default fader.

#include "platform/di.h"
#include "platform/tween.h"
#include "platform/util.h"
#include "ui/faders/ui_fader.h"

namespace Corvid::Ui::Faders::Clouds {

class CloudsTransition;

class CloudsFader final : public UiFader, public Platform::InjectedByMethod<CloudsFader> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    float duration = 1.0f;  // seconds of real time the clouds stay up

    void FadeIn(Callback onFinished) override;
    void FadeOut(Callback onFinished) override;

    CloudsTransition* Transition() const { return transition; }

protected:
    void Awake() override;

private:
    CloudsTransition* transition = nullptr;  // found on wake; none when the scene has no clouds
    Platform::TweenFactory* tweens = nullptr;
    Platform::Lifetime lifetime;             // last: waits end with the fader
};

}  // namespace Corvid::Ui::Faders::Clouds
