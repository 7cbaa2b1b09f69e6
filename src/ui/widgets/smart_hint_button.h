#pragma once
// A button with a hint on it (a pointing hand, a glow) that pops in when the button wants
// attention and shrinks away when it no longer does. Subclasses decide when: they hook in through
// Subscribe (at start), Unsubscribe (when destroyed), Init (every TryShow) and OnClick.
//
// The hint may bob while shown: a looping move by `moveOffset` over `moveDuration` seconds, started
// once the button starts and rewound to its origin whenever the hint is shown or hidden.

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Corvid::Ui {

class SmartHintButton : public Platform::Component, public Platform::InjectedByMethod<SmartHintButton> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    static constexpr float ShowTime = 0.15f;
    static constexpr float HideTime = 0.12f;
    static constexpr float PunchSize = 0.2f;
    static constexpr float PunchTime = 0.5f;

    Platform::GameObject* hintObject = nullptr;  // authored
    glm::vec3 moveOffset{0.0f};                  // the hint's bob; zero: it stays still
    float moveDuration = 0.5f;                   // seconds of one way of the bob

    bool IsActive() const { return isActive; }
    void TryShow();
    void TryHide();

protected:
    virtual void OnClick() {}
    // By default the click of the button on this object reaches OnClick.
    virtual void Subscribe();
    virtual void Init() {}
    virtual void Unsubscribe();

    void Start() override;
    void OnDestroy() override;

private:
    void RewindMove();
    void StartMove();

    bool isActive = false;
    Platform::TweenPtr moveTween;   // the bob, when there is one
    Platform::TweenPtr scaleTween;  // the hint's pop in or out, while it runs
    glm::vec3 moveOrigin{0.0f};
    Platform::Connection click;
    Platform::TweenFactory* tweens = nullptr;
};

}  // namespace Corvid::Ui
