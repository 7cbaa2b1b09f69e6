/*
 * Splits the virtual stick into a model and a view. The model subscribes to the provider as soon
 * as it is initialized and works without a view. The view copies its settings into the model once
 * at Start(), then shows, stretches and fades its images as the model reports drags.
 */
#pragma once
// A virtual stick driven by the provider's drags, and its optional on-screen view.

#include <vector>

#include "input/input_provider.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace Orvane::Input {

class Joystick final : public Platform::IInitializable {
public:
    explicit Joystick(IInputProvider& provider) : provider(provider) {}

    void Initialize() override { Enable(); }
    void Enable();
    void Disable();  // ends a drag in progress, then stops listening
    void EndDrag();

    float Size = 150.0f;      // radius in pixels
    float Threshold = 10.0f;  // dead zone in pixels
    // Stays fixed for the whole drag, while Position follows the pointer but no further than Size
    // from it.
    glm::vec2 StartPosition{0.0f};
    glm::vec2 Position{0.0f};
    bool IsFloating = false;

    float Distance() const { return glm::length(Position - StartPosition); }
    glm::vec2 Direction() const;
    bool IsDragging() const { return isDragging; }

    Platform::Sink<> OnStart() { return onStart; }
    Platform::Sink<> OnEnd() { return onEnd; }
    Platform::Sink<glm::vec2> OnDrag() { return onDrag; }  // length 0 (dead zone) to 1 (at the rim)

private:
    void DragStarted(const Drags::Drag& drag);
    void Dragged(const Drags::Drag& drag);

    IInputProvider& provider;
    bool isDragging = false;
    // Doubles as the listening flag: Enable() does nothing unless this is empty.
    std::vector<Platform::Connection> connections;
    Platform::Event<> onStart;
    Platform::Event<> onEnd;
    Platform::Event<glm::vec2> onDrag;
};

class JoystickView final : public Platform::Component, public Platform::InjectedByMethod<JoystickView> {
public:
    // Only the addresses are kept, so both objects must outlive the view.
    void Inject(Joystick& stick, Platform::TweenFactory& tweenFactory) {
        joystick = &stick;
        tweens = &tweenFactory;
    }

    // Size and threshold reach the stick only at Start(); changing them later has no effect on it.
    float size = 150.0f;
    float threshold = 10.0f;
    // Hides the drawing only; the stick still reacts to drags.
    bool isVisible = true;
    Platform::RectTransform* originMarker = nullptr;
    Platform::RectTransform* span = nullptr;
    // Faded together through their alpha; null entries are skipped.
    std::vector<Platform::Image*> images;
    float spanCoef = 4.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StickStarted();
    void StickEnded();
    void SetAlpha(float alpha);
    void Place(Platform::RectTransform& rect, glm::vec2 screenPosition);

    Joystick* joystick = nullptr;
    // True from a visible stick's start to its end; Update() leaves the span and marker alone
    // otherwise.
    bool following = false;
    // Kept so that a new drag can kill them before they finish.
    Platform::TweenPtr scaleTween, fadeTween;
    std::vector<Platform::Connection> connections;
    Platform::TweenFactory* tweens = nullptr;
};

}  // namespace Orvane::Input
