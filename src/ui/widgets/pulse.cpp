/*
 * Loops a yoyo scale tween while the object is enabled. Each leg takes half the period, so 1.4
 * seconds is 0.7 up and 0.7 down.
 */
#include "ui/widgets/pulse.h"

namespace Corvid::Ui {

void Pulse::OnEnable() {
    Stop();
    auto& transform = GetTransform();
    rest = transform.localScale;
    breathing = tweens->Scale(transform, rest * size, period * 0.5f)
                    ->SetEase(Platform::Ease::InOutSine)
                    ->SetLoops(-1, Platform::LoopType::Yoyo);
}

void Pulse::OnDisable() {
    // With no tween started, rest holds no captured scale and must not be written back.
    if (!breathing) return;
    Stop();
    GetTransform().localScale = rest;
}

void Pulse::OnDestroy() { Stop(); }

void Pulse::Stop() {
    if (breathing) breathing->Kill();
    breathing.reset();
}

}  // namespace Corvid::Ui
