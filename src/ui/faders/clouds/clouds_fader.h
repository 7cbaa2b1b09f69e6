#pragma once
// A window that opens and closes under the scene's clouds: the clouds cover the screen for
// `duration` seconds of real time while the window appears or goes. With no clouds in the scene it
// reports at once, like the default fader.

#include "platform/di.h"
#include "platform/async.h"
#include "platform/util.h"
#include "ui/faders/ui_fader.h"

namespace Corvid::Ui::Faders::Clouds {

class CloudsTransition;

class CloudsFader final : public UiFader, public Platform::InjectedByMethod<CloudsFader> {
public:
    void Inject(const Platform::AsyncClock& clock) { frames = &clock; }

    float duration = 1.0f;  // seconds of real time the clouds stay up

    void FadeIn(Callback onFinished) override;
    void FadeOut(Callback onFinished) override;

    CloudsTransition* Transition() const { return transition; }

protected:
    void Awake() override;

private:
    Platform::Task<> AfterTheCover(Callback then);  // `duration` of real time later, unless the fader is gone

    CloudsTransition* transition = nullptr;  // found on wake; none when the scene has no clouds
    const Platform::AsyncClock* frames = nullptr;
    Platform::Lifetime lifetime;             // last: waits end with the fader
};

}  // namespace Corvid::Ui::Faders::Clouds
