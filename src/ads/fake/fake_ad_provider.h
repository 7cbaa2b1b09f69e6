#pragma once
// The development stand-in for an advertising network: it is "ready" a few seconds (real time) after
// it starts, and shows every advertisement as a FakeAdWindow whose buttons decide the outcome. Its
// availability and revenue events are never raised.

#include <string>

#include "ads/ad_interfaces.h"
#include "ads/fake/fake_ad_window.h"
#include "platform/async.h"
#include "platform/engine.h"
#include "ui/ui.h"

namespace Corvid::Advertising::Fake {

class FakeAdProvider final : public IAdProvider {
public:
    static constexpr float DefaultInitDelay = 4.0f;  // seconds

    FakeAdProvider(Ui::UiBuilder& builder, Platform::SceneManager& scenes, const Platform::AsyncClock& clock)
        : builder(builder), scenes(scenes), clock(clock) {}

    void Start() override;

    bool HasRewardedVideos() const override { return isReady; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return isReady; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return isReady; }
    bool HasInterstitialVideos() const { return isReady; }

    // A show while another window is open closes that one first (Closed), as a network would.
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override { return Show(placement, false); }
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override { return Show(placement, true); }
    void ShowBanner() override { SetBannerShown(true); }
    void HideBanner() override { SetBannerShown(false); }

    // Ends the open advertisement, if any, as Closed.
    void ForceCloseAd();
    FakeAdWindow* OpenWindow() const { return window; }

private:
    Platform::Task<> BecomeReady(Platform::Lifetime::Token alive);
    Platform::Task<AdWatchResult> Show(std::string placement, bool rewarded);
    void SetBannerShown(bool shown);

    Ui::UiBuilder& builder;
    Platform::SceneManager& scenes;
    const Platform::AsyncClock& clock;
    bool isReady = false;
    float initDelay = DefaultInitDelay;
    FakeAdWindow* window = nullptr;          // the open advertisement; cleared when its show ends
    FakeBannerPanel* bannerPanel = nullptr;  // found in the loaded scenes the first time it is needed
    Platform::Lifetime::Token bannerAlive;   // the panel's, so a destroyed panel is looked up again
    Platform::Lifetime lifetime;             // last: readiness and shows that end after us touch nothing
};

}  // namespace Corvid::Advertising::Fake
