#pragma once
// A panel that slides its body out of its own rectangle and back: a side drawer, a toast that shows
// itself for a while. The travel is a share of the component's own rectangle along the sliding
// axis; "out" (active) is the anchor plus half the travel, "in" the anchor minus half of it.

#include <functional>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"
#include "platform/util.h"

namespace Orvane::Shared::Tools::Ui {

enum class SlidingDirection { Upside = 0, Downside = 1, Left = 2, Right = 3 };

void from_json(const nlohmann::json& j, SlidingDirection& direction);

class SlideOutRectangle final : public Platform::Component, public Platform::InjectedByMethod<SlideOutRectangle> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    using Callback = std::function<void()>;

    Platform::RectTransform* slidingBody = nullptr;  // the moving rectangle; authored
    SlidingDirection slidingDirection = SlidingDirection::Upside;
    bool isActiveAtStartup = false;                  // the body starts out
    float defaultSlidingDuration = 1.0f;             // seconds of one slide
    float defaultToggleDuration = 2.5f;              // seconds of real time a toggle stays out
    float normalizedSlidingPart = 1.0f;              // share of the own rectangle the body travels
    float additionalSlideValue = 0.0f;               // extra travel beyond each end, in canvas units
    Platform::Ease slidingEaseType = Platform::Ease::OutQuint;
    Platform::Sink<> OnTogglingOn() { return onTogglingOn; }
    Platform::Sink<> OnTogglingOff() { return onTogglingOff; }

    bool IsCurrentlyOut() const { return isCurrentlyActive; }
    glm::vec2 TransitionVector() const { return transitionVector; }
    glm::vec2 SlidingAnchor() const { return slidingAnchor; }

    void ToggleSlider() { ToggleSliderFor(defaultToggleDuration); }
    // Out for `isOnDuration` seconds of real time, then in; when already out, in after that long.
    void ToggleSliderFor(float isOnDuration, Callback callback = {});
    void SetSliderState(bool isOut) { SetSliderState(isOut, defaultSlidingDuration); }
    void SetSliderState(bool isOut, Callback callback) { SetSliderState(isOut, defaultSlidingDuration, std::move(callback)); }
    void SetSliderState(bool isOut, float duration, Callback callback = {});

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PerformTransition(bool isActive, float duration, Callback callback);
    glm::vec2 DirectionUnit() const;
    void StopBody();

    bool isCurrentlyActive = false;
    glm::vec2 transitionVector{0.0f};
    glm::vec2 slidingAnchor{0.0f};
    Platform::TweenPtr slide;       // the body's slide, while it runs
    Platform::TweenPtr toggleWait;  // the real-time wait of a toggle, while it runs
    Platform::TweenFactory* tweens = nullptr;
    Platform::Event<> onTogglingOn;
    Platform::Event<> onTogglingOff;
    Platform::Lifetime lifetime;    // last: the unlinked tweens stop touching the body once we are gone
};

}  // namespace Orvane::Shared::Tools::Ui
