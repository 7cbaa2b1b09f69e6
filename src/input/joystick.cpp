/*
 * Turns drags into a virtual stick and draws it. A drag start fixes the origin, each drag step
 * moves the stick within its radius and reports the deflection, and the drag end releases it. The
 * view listens to the stick's start and end, but reads its position every frame in Update().
 */
#include "input/joystick.h"

#include <cmath>


namespace Orvane::Input {

glm::vec2 Joystick::Direction() const {
    // With a threshold of 0 or more this also keeps a zero vector away from normalize, which has
    // no result for it.
    if (Distance() <= Threshold) return glm::vec2(0.0f);
    return glm::normalize(Position - StartPosition);
}

void Joystick::Enable() {
    // A second Enable() would otherwise subscribe again and handle each drag twice.
    if (!connections.empty()) return;
    connections.push_back(provider.OnDragStart().Subscribe([this](const Drags::Drag& d) { DragStarted(d); }));
    connections.push_back(provider.OnDrag().Subscribe([this](const Drags::Drag& d) { Dragged(d); }));
    connections.push_back(provider.OnDragEnd().Subscribe([this](const Drags::Drag&) { EndDrag(); }));
}

void Joystick::Disable() {
    // Must precede the clear: once the connections are gone, the provider's drag end can no longer
    // reach the stick.
    if (isDragging) EndDrag();
    connections.clear();
}

// Positions are left as they were, so Direction() still gives the last tilt; IsDragging() tells
// whether it is current.
void Joystick::EndDrag() {
    isDragging = false;
    onEnd.Invoke();
}

void Joystick::DragStarted(const Drags::Drag& drag) {
    isDragging = true;
    StartPosition = Position = drag.StartPosition;
    onStart.Invoke();
}

void Joystick::Dragged(const Drags::Drag& drag) {
    auto offset = drag.CurrentPosition - StartPosition;
    float length = glm::length(offset);
    // Pulls the stick back to the rim but keeps its direction: with Size 150, an offset of (300,
    // 0) is scaled by 0.5 to (150, 0).
    if (length > Size && length > 0.0f) offset *= Size / length;
    Position = StartPosition + offset;
    // With Size 150, an offset of (75, 0) reports (0.5, 0). The dead zone is cut off, not
    // rescaled, so with a threshold of 10 the output jumps from 0 to about 0.07.
    if (onDrag.HasHandlers()) onDrag.Invoke(Size > 0.0f ? Direction() * (Distance() / Size) : glm::vec2(0.0f));
}

void JoystickView::Start() {
    if (!joystick) return;
    joystick->Size = size;
    joystick->Threshold = threshold;
    connections.push_back(joystick->OnStart().Subscribe([this] { StickStarted(); }));
    connections.push_back(joystick->OnEnd().Subscribe([this] { StickEnded(); }));
    SetAlpha(0.0f);
}

void JoystickView::StickStarted() {
    if (!isVisible) return;
    // A fade or shrink left from the previous release would otherwise keep working against the new
    // drag.
    if (scaleTween) scaleTween->Kill();
    if (fadeTween) fadeTween->Kill();
    if (originMarker) Place(*originMarker, joystick->StartPosition);
    if (span) Place(*span, joystick->StartPosition);
    following = true;
    SetAlpha(1.0f);
}

void JoystickView::Update() {
    if (!following || !joystick || !span || !originMarker) return;
    float height = span->sizeDelta.y > 0.0f ? span->sizeDelta.y : 1.0f;
    // Stretches with the deflection: distance 100, height 200 and spanCoef 4 give a scale of 2.
    // The floor of 1 keeps the span from shrinking below its normal width.
    span->GetTransform().localScale.x = std::max(joystick->Distance() / height * spanCoef, 1.0f);
    auto from = joystick->StartPosition;  // where the origin marker stands
    // The span points back from the stick, the marker towards it: for a stick pushed straight up
    // the span gets 270 degrees and the marker 90.
    float angle = glm::degrees(std::atan2(joystick->Position.y - from.y, joystick->Position.x - from.x)) + 180.0f;
    span->GetTransform().localRotation = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
    originMarker->GetTransform().localRotation = glm::angleAxis(glm::radians(angle - 180.0f), glm::vec3(0, 0, 1));
}

void JoystickView::StickEnded() {
    if (!isVisible) return;
    following = false;
    if (span) {
        auto& transform = span->GetTransform();
        // The lambdas hold a reference into the span's transform, so the span must outlive this
        // tween.
        scaleTween = tweens->To<float>([&transform] { return transform.localScale.x; },
                                                 [&transform](const float& x) { transform.localScale.x = x; }, 1.0f, 0.2f);
        scaleTween->SetLink(Owner());
    }
    fadeTween = tweens->Value(1.0f, 0.0f, 0.2f, [this](float a) { SetAlpha(a); });
    fadeTween->SetLink(Owner());
}

void JoystickView::SetAlpha(float value) {
    for (auto* image : images)
        if (image) image->color.a = value;
}

void JoystickView::Place(Platform::RectTransform& rect, glm::vec2 screenPosition) {
    // Stick positions are screen points; the marker is placed in its canvas's units.
    Platform::Canvas* canvas = nullptr;
    // Starts at the rect's own object and climbs to the nearest canvas; without one, the screen
    // point is used unchanged.
    for (auto* o = &rect.Owner(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Platform::Canvas>();
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.anchoredPosition = canvas ? canvas->ScreenToCanvas(screenPosition) : screenPosition;
}

void JoystickView::OnDestroy() { connections.clear(); }

}  // namespace Orvane::Input
