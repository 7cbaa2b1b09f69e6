#pragma once
// A pop-up's bump: it grows from `scale` with a small overshoot while its canvas group fades in,
// and shrinks a little while fading out. The canvas group is the object's own, added on wake when
// the template has none. An unscaled fader runs in real time, for a window shown over a stopped clock.

#include "platform/di.h"
#include "platform/tween.h"
#include "ui/faders/ui_fader.h"

namespace Platform {
class CanvasGroup;
}

namespace Corvid::Ui::Faders {

class BumpCrossFader final : public UiFader, public Platform::InjectedByMethod<BumpCrossFader> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    static constexpr float GroupFadeInTime = 0.1f;
    static constexpr float OutScale = 0.9f;
    static constexpr float OutTime = 0.15f;

    float scale = 0.8f;  // the scale the entrance starts from
    float time = 0.2f;   // seconds of the entrance
    bool unscaled = false;  // real time instead of game time
    Platform::CanvasGroup* canvasGroup = nullptr;

    void FadeIn(Callback onFinished) override;
    void FadeOut(Callback onFinished) override;

protected:
    void Awake() override;

private:
    Platform::TweenFactory* tweens = nullptr;
};

}  // namespace Corvid::Ui::Faders
