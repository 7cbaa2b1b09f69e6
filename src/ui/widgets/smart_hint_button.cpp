/*
 * Drives a hint object with two separate tweens, one for its scale as it pops in or out and one
 * for its looping bob. TryShow and TryHide flip the active flag, pick the scale tween and rewind
 * the bob, so both states start from the same position. The bob's origin is read once at start,
 * and the rewind relies on it.
 */
#include "ui/widgets/smart_hint_button.h"

#include <cmath>

namespace Corvid::Ui {

namespace {

// A scale that kicks out by `size` and rings down to rest, at progress t in 0..1.
float PunchAt(float t, float size) {
    constexpr float Pi = 3.14159265f;
    constexpr float Swings = 3.0f;
    // The factor (1 - t) fades the swings: with size 0.2, t = 1/12 gives about 1.18, and t = 1
    // gives exactly 1.
    return 1.0f + size * std::sin(t * Pi * 2.0f * Swings) * (1.0f - t);
}

}  // namespace

void SmartHintButton::Start() {
    // Must be read before StartMove, while the hint is still at its authored position.
    if (hintObject) moveOrigin = hintObject->GetTransform().localPosition;
    StartMove();
    Subscribe();
}

void SmartHintButton::OnDestroy() { Unsubscribe(); }

void SmartHintButton::Subscribe() {
    if (auto* button = Owner().GetComponent<Platform::Button>()) click = button->OnClick().Subscribe([this] { OnClick(); });
}

void SmartHintButton::Unsubscribe() { click.Disconnect(); }

void SmartHintButton::StartMove() {
    if (!hintObject || moveOffset == glm::vec3(0.0f)) return;
    auto& transform = hintObject->GetTransform();
    moveTween = tweens->LocalMove(transform, moveOrigin + moveOffset, moveDuration);
    moveTween->SetEase(Platform::Ease::InOutSine)->SetLoops(-1, Platform::LoopType::Yoyo);
}

void SmartHintButton::RewindMove() {
    // No tween means the button has not started or the hint does not bob; moveOrigin may still be
    // zero then, so the position is left alone.
    if (!moveTween) return;
    moveTween->Kill();
    // Put back before the restart, or the new bob would set out from wherever the old one stopped.
    hintObject->GetTransform().localPosition = moveOrigin;
    StartMove();
}

void SmartHintButton::TryShow() {
    if (!isActive && hintObject) {
        auto& transform = hintObject->GetTransform();
        // While inactive, a live scale tween can only be the shrink begun by TryHide.
        if (scaleTween && scaleTween->IsActive()) {
            // Caught while shrinking away: a punch says it is back without starting from nothing.
            scaleTween->Kill();
            transform.localScale = glm::vec3(1.0f);
            auto* target = &transform;
            scaleTween = tweens->Value(0.0f, 1.0f, PunchTime, [target](float t) { target->localScale = glm::vec3(PunchAt(t, PunchSize)); });
            // Linear because PunchAt already shapes the motion. The tween knows only a callback,
            // so the link is what stops it when the hint is destroyed.
            scaleTween->SetEase(Platform::Ease::Linear)->SetLink(*hintObject);
        } else {
            transform.localScale = glm::vec3(0.0f);
            scaleTween = tweens->Scale(transform, 1.0f, ShowTime);
            scaleTween->SetEase(Platform::Ease::OutBack);
        }
        hintObject->SetActive(true);
    }
    // Reached even when the hint is already shown, so a repeated call restarts the bob and runs
    // Init again.
    RewindMove();
    isActive = true;
    Init();
}

void SmartHintButton::TryHide() {
    if (!isActive) return;
    isActive = false;
    if (hintObject) {
        auto* hint = hintObject;
        scaleTween = tweens->Scale(hint->GetTransform(), 0.0f, HideTime);
        scaleTween->OnComplete([hint] {
            hint->GetTransform().localScale = glm::vec3(1.0f);
            hint->SetActive(false);
        });
    }
    RewindMove();
}

}  // namespace Corvid::Ui
