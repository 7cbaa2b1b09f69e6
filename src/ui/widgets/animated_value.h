#pragma once
// A number label that counts towards its target. A new change while a count is still running
// first jumps that count to its end, so the label never skips part of a total.

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"
#include "platform/util.h"

namespace Corvid::Ui {

class AnimatedValue final : public Platform::Component, public Platform::InjectedByMethod<AnimatedValue> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    int amount = 0;                     // the target
    int curValue = 0;                   // the number shown
    float speed = 1.0f;                 // seconds of one count
    Platform::Text* text = nullptr;     // the label; the object's own when not authored
    Platform::Sink<> AnimationComplete() { return animationComplete; }

    int Value() const { return amount; }
    void SetValue(int value) { Add(value - amount); }
    float TimeToAnimate() const { return speed; }
    void Add(int delta);

protected:
    void Awake() override;

private:
    void Show(int value);

    Platform::TweenPtr counting;  // the running count, if any
    Platform::TweenFactory* tweens = nullptr;
    Platform::Event<> animationComplete;
};

}  // namespace Corvid::Ui
