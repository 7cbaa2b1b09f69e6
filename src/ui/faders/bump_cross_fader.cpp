/*
 * Plays a window's entrance and exit as paired scale and alpha tweens, reporting the end through
 * the caller's callback. Awake settles which canvas group is faded, so it must run before either
 * fade.
 */
#include "ui/faders/bump_cross_fader.h"

#include "platform/canvas.h"

namespace Corvid::Ui::Faders {

void BumpCrossFader::Awake() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<Platform::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &Owner().AddComponent<Platform::CanvasGroup>();
}

void BumpCrossFader::FadeIn(Callback onFinished) {
    auto& transform = GetTransform();
    // Read before the next line overwrites it, since this scale is the tween's target.
    glm::vec3 rest = transform.localScale;
    transform.localScale = glm::vec3(scale);
    // The scale tween reports the end: by default it takes 0.2 seconds, and the group's fade only
    // 0.1.
    tweens->Scale(transform, rest, time)->SetEase(Platform::Ease::OutBack)->SetUnscaled(unscaled)->OnComplete(
        [onFinished = std::move(onFinished)] {
            if (onFinished) onFinished();
        });
    canvasGroup->Owner().SetActive(true);
    canvasGroup->alpha = 0.0f;
    tweens->Fade(*canvasGroup, 1.0f, GroupFadeInTime)->SetUnscaled(unscaled);
}

void BumpCrossFader::FadeOut(Callback onFinished) {
    // A destroyed owner gets no tweens and no callback.
    if (Owner().IsDestroyed()) return;
    tweens->Scale(GetTransform(), OutScale, OutTime)->SetUnscaled(unscaled);
    tweens->Fade(*canvasGroup, 0.0f, OutTime)->SetUnscaled(unscaled)->OnComplete([onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    });
}

}  // namespace Corvid::Ui::Faders
