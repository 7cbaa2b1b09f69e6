/*
 * Counts a label from the shown number to the target on an eased tween, then writes the exact
 * target and raises the completion event.
 */
#include "ui/widgets/animated_value.h"

#include <string>

namespace Corvid::Ui {

void AnimatedValue::Awake() {
    if (!text) text = Owner().GetComponent<Platform::Text>();
}

void AnimatedValue::Show(int value) {
    if (text) text->text = std::to_string(value);
}

void AnimatedValue::Add(int delta) {
    if (Owner().IsDestroyed()) return;
    amount += delta;
    if (counting && counting->IsActive()) counting->Complete();
    auto tween = tweens->Value(static_cast<float>(curValue), static_cast<float>(amount), speed, [this](float value) {
        // The cast drops the fraction, so 7.9 shows as 7.
        curValue = static_cast<int>(value);
        Show(curValue);
    });
    tween->SetEase(Platform::Ease::OutCubic)->SetLink(Owner())->OnComplete([this] {
        // Written from the integer, because a float holds every whole number only up to
        // 16,777,216.
        Show(amount);
        animationComplete.Invoke();
    });
    counting = tween;
}

}  // namespace Corvid::Ui
