#pragma once
// The revive offer on screen: a countdown (seconds label and a draining fill image) beside a button
// that shows a rewarded advertisement for "Revive". Watching it to the end revives; the refuse
// control or the countdown reaching zero refuses. While an advertisement is showing the countdown
// stands still, so it cannot run out behind the advertisement; any other outcome than Watched sets
// it running again from where it stood.
//
// The window answers once, through its options: OnReject (refused), OnSuccess (revived), or, when
// it is destroyed before either (its scene unloading), OnDismissed. It cannot be closed otherwise.

#include <functional>

#include "ads/ads.h"
#include "level/configs/level_configs.h"
#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/util.h"
#include "ui/ui.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Levels {

class ReviveWindowOptions final : public Corvid::Ui::IWindowOptions {
public:
    std::function<void()> OnReject;
    std::function<void()> OnSuccess;
    std::function<void()> OnDismissed;
};

class ReviveWindow final : public Corvid::Ui::Window<ReviveWindowOptions>, public Platform::InjectedByMethod<ReviveWindow> {
public:
    static constexpr const char* Placement = "Revive";

    Platform::Text* secondsLabel = nullptr;   // authored: whole seconds left
    Platform::Image* fillImage = nullptr;     // authored: fill amount = time left / duration
    Platform::Button* reviveButton = nullptr; // authored: TryRevive()
    Platform::Button* refuseButton = nullptr; // authored: Refuse()

    void Inject(Corvid::Advertising::IAdEventTracker& ads, LevelBasedConfigs& levelConfigs, const Platform::FrameTime& frameTime) {
        advertiser = &ads;
        configs = &levelConfigs;
        clock = &frameTime;
    }

    void Prepare() override {}
    bool IsTimeUp() const { return time <= 0.0f; }
    float TimeLeft() const { return time; }
    bool IsCounting() const { return isCounting; }

    Platform::Task<> TryRevive();
    void Refuse();
    void Revive();
    void Stop();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateTimer();  // one frame of the countdown, while isCounting
    void UpdateView();
    void SetReviveInteractable(bool interactable);
    bool RewardedReady() const;

    Corvid::Advertising::IAdEventTracker* advertiser = nullptr;
    LevelBasedConfigs* configs = nullptr;
    const Platform::FrameTime* clock = nullptr;  // the frame's scaled delta drives the countdown
    float startTime = 0.0f;
    float time = 0.0f;
    bool isCounting = false;  // the "UpdateTimer" routine is running
    bool answered = false;    // one of the options' callbacks has been called
    Platform::Connection reviveClick;
    Platform::Connection refuseClick;
    Platform::Lifetime lifetime;  // last: an advertisement that ends after the window is gone changes nothing
};

// "ReviveWindow", for its template to name.
void RegisterReviveWindow(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
