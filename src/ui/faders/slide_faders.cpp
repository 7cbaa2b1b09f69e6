/*
 * Slides a window between its resting place and a point offset along one axis. Both fades read and
 * write through Position and SetPosition, which choose the rect or the plain transform, so Awake
 * must first find the rect and settle the sign of the offset.
 */
#include "ui/faders/slide_faders.h"

#include "platform/canvas.h"

namespace Corvid::Ui::Faders {

void SlideFader::Awake() {
    rect = Owner().GetComponent<Platform::RectTransform>();
    // Changes the field itself: an authored 100 reads as -100 after waking.
    if (!invert) delta = -delta;
}

glm::vec2 SlideFader::Position() const {
    if (rect) return rect->anchoredPosition;
    return glm::vec2(GetTransform().localPosition);
}

void SlideFader::SetPosition(glm::vec2 value) {
    if (rect) {
        rect->anchoredPosition = value;
        return;
    }
    auto& local = GetTransform().localPosition;
    // The tween works in two dimensions, so the depth is carried over unchanged.
    local = glm::vec3(value, local.z);
}

void SlideFader::FadeIn(Callback onFinished) {
    glm::vec2 rest = Position();
    glm::vec2 start = rest;
    // With rest y at 0 and delta at -100, the window jumps to -100 and slides up to 0.
    start[axis] += static_cast<float>(delta);
    SetPosition(start);
    auto tween = tweens->To<glm::vec2>([this] { return Position(); }, [this](const glm::vec2& p) { SetPosition(p); },
                                                 rest, duration);
    tween->SetLink(Owner())->OnComplete([onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    });
}

void SlideFader::FadeOut(Callback onFinished) {
    // The window may be shown again later: it must come back to where it rests.
    glm::vec2 rest = Position();
    glm::vec2 away = rest;
    away[axis] += static_cast<float>(delta);
    auto tween = tweens->To<glm::vec2>([this] { return Position(); }, [this](const glm::vec2& p) { SetPosition(p); },
                                                 away, duration);
    tween->SetLink(Owner())->OnComplete([this, rest, onFinished = std::move(onFinished)] {
        // Restored before the callback, so whatever the callback does finds the window at its
        // resting position.
        SetPosition(rest);
        if (onFinished) onFinished();
    });
}

}  // namespace Corvid::Ui::Faders
