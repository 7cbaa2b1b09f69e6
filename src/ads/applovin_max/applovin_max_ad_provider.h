#pragma once
// The provider over the ad-mediation service: it keeps one interstitial, one rewarded advertisement
// and a banner loaded, reloading after every show and retrying failed loads with a capped back-off,
// and completes the one pending show from the service's callbacks.
//
// Outcomes. An interstitial closed normally is Watched, a clicked one Clicked. A rewarded one is
// Watched once its reward arrived, whatever clicks came before or after (the player earned it), else
// Clicked if clicked, else Closed. A new show ends the pending one as Closed; callbacks of one format
// never finish a pending show of the other.

#include <optional>
#include <string>
#include <vector>

#include "ads/ad_interfaces.h"
#include "ads/applovin_max/applovin_max_settings.h"
#include "platform/async.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace Corvid::Advertising::ApplovinMax {

class ApplovinMaxAdProvider final : public IAdProvider {
public:
    static constexpr int DefaultMaxDelay = 32;  // seconds: the longest wait before a load is tried again

    ApplovinMaxAdProvider(Platform::AdMediation::IAdMediationSdk& sdk, const Platform::Resources& resources,
                          const Platform::AsyncClock& clock)
        : sdk(sdk), resources(resources), clock(clock) {}

    // Reads the settings; without a key nothing starts and nothing is ever ready.
    void Start() override;

    bool HasInterstitialVideos() const;
    bool HasRewardedVideos() const override;
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return HasRewardedVideos(); }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return HasInterstitialVideos(); }

    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override;
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override;

    // The wait before the next load after a failure: 2, 4, 8, ... seconds up to `maxDelay`, for the
    // `attempts` failures since the last success. The count stops growing at the cap, so a network
    // that fails for days neither overflows it nor shortens the wait.
    static int NextRetryDelay(int& attempts, int maxDelay = DefaultMaxDelay);

private:
    enum class Format { Interstitial, Rewarded };

    void OnSdkInitialized();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void SubscribeBanner();
    void LoadInterstitial() { sdk.LoadInterstitial(interstitialAdUnitId); }
    void LoadRewarded() { sdk.LoadRewardedAd(rewardedAdUnitId); }
    Platform::Task<AdWatchResult> BeginShow(Format format);
    void CloseShownAd();
    // Completes the pending show of `format`, if that is what is pending, then reports readiness.
    void Finish(Format format, AdWatchResult result);
    void Retry(Format format);
    Platform::Task<> LoadAfter(int seconds, Format format, Platform::Lifetime::Token alive);
    void ReportRevenue(const Platform::AdMediation::AdInfo& info, AdFormat format);

    Platform::AdMediation::IAdMediationSdk& sdk;
    const Platform::Resources& resources;
    const Platform::AsyncClock& clock;
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    bool configured = false;                  // the settings had a key
    int maxDelay = DefaultMaxDelay;
    int attemptLoadInterstitial = 0;          // failed loads since the last success
    int attemptLoadRewarded = 0;
    std::optional<Platform::CompletionSource<AdWatchResult>> currentlyShownAd;  // the show on screen
    Format shownFormat = Format::Interstitial;                                  // of currentlyShownAd
    AdWatchResult watchResult = AdWatchResult::Closed;                          // of the show on screen
    std::vector<Platform::Connection> callbacks;
    Platform::Lifetime lifetime;  // last: retries that come due after us do nothing
};

}  // namespace Corvid::Advertising::ApplovinMax
