#pragma once
// Faders that slide a window in along one axis and out the same way. With `invert` unset the
// authored `delta` is negated on wake, so a positive delta enters from below (or from the left).
// On a canvas object the rect's anchored position moves (that is what the canvas draws); anywhere
// else the transform's local position does.

#include "platform/di.h"
#include "platform/tween.h"
#include "ui/faders/ui_fader.h"

namespace Platform {
class RectTransform;
}

namespace Corvid::Ui::Faders {

class SlideFader : public UiFader, public Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override { container.Inject(*this); }
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    bool invert = false;     // keep `delta` as authored
    float duration = 0.2f;   // seconds of either slide
    int delta = 0;           // how far the window travels

    void FadeIn(Callback onFinished) override;
    void FadeOut(Callback onFinished) override;

protected:
    explicit SlideFader(int axis) : axis(axis) {}
    void Awake() override;

private:
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 value);

    const int axis;                            // 0: x, 1: y
    Platform::RectTransform* rect = nullptr;   // the canvas rect, when the object has one
    Platform::TweenFactory* tweens = nullptr;
};

class BottomUpFader final : public SlideFader {
public:
    BottomUpFader() : SlideFader(1) {}
};

class RightLeftFader final : public SlideFader {
public:
    RightLeftFader() : SlideFader(0) {}
};

}  // namespace Corvid::Ui::Faders
