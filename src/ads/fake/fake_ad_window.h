#pragma once
// The window that stands for an advertisement in development builds: it names its placement, shows
// the reward mark for rewarded ones, and ends the show with its two buttons.

#include <string>

#include "ads/ad_types.h"
#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/render.h"
#include "ui/ui.h"

namespace Corvid::Advertising::Fake {

class FakeAdWindow final : public Ui::Window<> {
public:
    Platform::Text* placement = nullptr;              // authored: shows Placement
    Platform::GameObject* enableWhenRewarded = nullptr;  // authored: shown for rewarded advertisements only
    Platform::Button* watchButton = nullptr;          // authored: ends the show as Watched
    Platform::Button* cancelButton = nullptr;         // authored: ends the show as Closed

    std::string Placement;
    bool IsRewarded = false;
    Platform::CompletionSource<AdWatchResult> Tcs;  // the show's pending result

    void Watch() { Finish(AdWatchResult::Watched); }
    void Cancel() { Finish(AdWatchResult::Closed); }

protected:
    void Start() override;
    // A window taken away by anything else (a scene unload) ends its show as Closed, so no show waits forever.
    void OnDestroy() override { Tcs.TrySetResult(AdWatchResult::Closed); }

private:
    void Finish(AdWatchResult result);

    Platform::Connection watchClick;
    Platform::Connection cancelClick;
};

// Stands for the banner: a 320 x 50 point strip (at 163 dots per inch) in canvas units.
class FakeBannerPanel final : public Platform::Component, public Platform::InjectedByMethod<FakeBannerPanel> {
public:
    static constexpr float WidthPerDpi = 320.0f / 163.0f;
    static constexpr float HeightPerDpi = 50.0f / 163.0f;

    Platform::Image* Image() const { return image; }
    Platform::Lifetime::Token Alive() const { return lifetime.Guard(); }
    // The banner's size in canvas units for a screen of `dpi` and `screenWidth` pixels on a canvas `canvasWidth` wide.
    static glm::vec2 SizeFor(float dpi, float screenWidth, float canvasWidth);

    void Inject(const Platform::ScreenMetrics& metrics) { screen = &metrics; }

protected:
    void Awake() override;
    void Update() override { Resize(); }

private:
    void Resize();

    Platform::Image* image = nullptr;  // taken from its own object when it wakes
    const Platform::ScreenMetrics* screen = nullptr;
    Platform::Lifetime lifetime;
};

}  // namespace Corvid::Advertising::Fake
