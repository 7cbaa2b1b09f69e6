#include "ui/widgets/slide_out_rectangle.h"

#include <nlohmann/json.hpp>

namespace Orvane::Shared::Tools::Ui {

void from_json(const nlohmann::json& j, SlidingDirection& direction) {
    // By name, or by the authored number.
    if (j.is_number_integer()) {
        int value = j.get<int>();
        if (value < 0 || value > 3) throw nlohmann::json::other_error::create(501, "unknown sliding direction", &j);
        direction = static_cast<SlidingDirection>(value);
        return;
    }
    auto name = j.get<std::string>();
    static const std::pair<const char*, SlidingDirection> names[] = {{"Upside", SlidingDirection::Upside},
                                                                     {"Downside", SlidingDirection::Downside},
                                                                     {"Left", SlidingDirection::Left},
                                                                     {"Right", SlidingDirection::Right}};
    for (auto& [text, value] : names)
        if (name == text) {
            direction = value;
            return;
        }
    throw nlohmann::json::other_error::create(501, "unknown sliding direction: " + name, &j);
}

glm::vec2 SlideOutRectangle::DirectionUnit() const {
    switch (slidingDirection) {
        case SlidingDirection::Upside: return {0.0f, 1.0f};
        case SlidingDirection::Downside: return {0.0f, -1.0f};
        case SlidingDirection::Left: return {-1.0f, 0.0f};
        case SlidingDirection::Right: return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

void SlideOutRectangle::Awake() {
    bool vertical = slidingDirection == SlidingDirection::Upside || slidingDirection == SlidingDirection::Downside;
    int axis = vertical ? 1 : 0;
    auto* own = Owner().GetComponent<Platform::RectTransform>();
    float size = own ? own->CanvasRect().Size()[axis] : 0.0f;
    float bodyScale = slidingBody ? slidingBody->GetTransform().localScale[axis] : 1.0f;
    transitionVector = DirectionUnit() * normalizedSlidingPart * size * bodyScale;
    glm::vec2 position = slidingBody ? slidingBody->anchoredPosition : glm::vec2(0.0f);
    slidingAnchor = position + transitionVector * (isActiveAtStartup ? -0.5f : 0.5f);
    isCurrentlyActive = isActiveAtStartup;
}

namespace {

bool IsWithin(const Platform::GameObject& object, const Platform::GameObject& ancestor) {
    for (auto* o = &object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

void SlideOutRectangle::StopBody() {
    if (slide) slide->Kill();
    if (slidingBody) tweens->Kill(slidingBody->Owner());
}

void SlideOutRectangle::PerformTransition(bool isActive, float duration, Callback callback) {
    StopBody();
    float side = isActive ? 1.0f : -1.0f;
    glm::vec2 offset = transitionVector * (0.5f * side) + DirectionUnit() * additionalSlideValue * side;
    if (isActive != isCurrentlyActive) {
        if (isActive) onTogglingOn.Invoke();
        else onTogglingOff.Invoke();
    }
    isCurrentlyActive = isActive;
    if (!slidingBody) {
        if (callback) callback();
        return;
    }
    auto* body = slidingBody;
    auto token = lifetime.Guard();
    auto tween = tweens->To<glm::vec2>([body] { return body->anchoredPosition; },
                                                 [body, token](const glm::vec2& p) {
                                                     if (token.Alive()) body->anchoredPosition = p;
                                                 },
                                                 slidingAnchor + offset, duration);
    // A tween linked to an object stops the moment the object is marked for destruction, before
    // OnDestroy could finish it. A body inside the panel lives exactly as long as the panel, so its
    // slide is left unlinked, guarded by the panel's life, and finished in OnDestroy; a body
    // elsewhere may go on its own, and takes its slide with it.
    if (!IsWithin(body->Owner(), Owner())) tween->SetLink(body->Owner());
    slide = tween;
    tween->SetEase(slidingEaseType)->OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void SlideOutRectangle::SetSliderState(bool isOut, float duration, Callback callback) {
    PerformTransition(isOut, duration, std::move(callback));
}

void SlideOutRectangle::ToggleSliderFor(float isOnDuration, Callback callback) {
    StopBody();
    if (toggleWait) toggleWait->Kill();  // a new toggle replaces a pending one
    if (!isCurrentlyActive) SetSliderState(true);
    // Unlinked for the same reason as the slide: OnDestroy finishes it.
    toggleWait = tweens->DelayedCall(isOnDuration, lifetime.Guarded([this, callback = std::move(callback)]() mutable {
        SetSliderState(false, std::move(callback));
    }));
    toggleWait->SetUnscaled();
}

void SlideOutRectangle::OnDestroy() {
    // The toggle's wait first: completing it starts the slide in, which is then completed too.
    if (toggleWait) toggleWait->Complete();
    if (slide) slide->Complete();
    if (slidingBody && tweens) tweens->Kill(slidingBody->Owner(), true);  // never injected: it started no tween
}

}  // namespace Orvane::Shared::Tools::Ui
