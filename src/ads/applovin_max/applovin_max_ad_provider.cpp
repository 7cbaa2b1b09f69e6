/*
 * Turns the mediation service's callbacks into one awaited result per show. Start reads the
 * settings and initializes the service; once that reports ready, the callbacks are subscribed and
 * the first loads begin. A show stores a completion source in currentlyShownAd, the click and
 * reward callbacks adjust watchResult, and the hidden or failed callback hands the outcome to
 * Finish. Interstitial and rewarded ads share that one slot, with shownFormat telling whose it is,
 * but count their failed loads separately.
 */
#include "ads/applovin_max/applovin_max_ad_provider.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Advertising::ApplovinMax {

using Platform::Log;
using Platform::AdMediation::AdInfo;
using Platform::AdMediation::ErrorInfo;
using Platform::AdMediation::Masked;

namespace {

std::string Describe(const ErrorInfo& error) { return fmt::format("{0} (code {1})", error.Message, error.Code); }

}  // namespace

// With the cap at 32 and attempts starting at 0, successive calls return 2, 4, 8, 16 and 32. At
// the last step attempts is 4 and 1 << 5 reaches the cap, so the count stays at 4 and later calls
// return 32 again. A cap that is no power of two is still met exactly: 20 gives 2, 4, 8, 16, 20.
int ApplovinMaxAdProvider::NextRetryDelay(int& attempts, int maxDelay) {
    // 2^(n+1) is only computed while it fits: from n = 30 on, every cap an int can hold is reached.
    if (attempts < 0) attempts = 0;
    // The test for 30 must come first: it short-circuits the shift, which at 30 would be 1 << 31
    // and overflow an int.
    const int delay = attempts >= 30 || (1 << (attempts + 1)) >= maxDelay ? maxDelay : (1 << (attempts + 1));
    if (delay < maxDelay) ++attempts;
    return delay;
}

void ApplovinMaxAdProvider::Start() {
    auto settings = Settings::LoadAppLovinMaxSettings(resources);
    // Only the key decides whether the service starts. A placeholder unit id gets through here and
    // is reported by the module's check alone.
    if (!settings || settings->SdkKey.empty()) return;  // the module's check has said why
    sdkKey = settings->SdkKey;
    interstitialAdUnitId = settings->InterstitialAdUnitId();
    rewardedAdUnitId = settings->RewardedAdUnitId();
    bannerAdUnitId = settings->BannerAdUnitId();
    configured = true;
    // Subscribed before InitializeSdk, so that a notification raised during that call is not
    // missed.
    callbacks.push_back(sdk.SdkInitialized().Subscribe([this] { OnSdkInitialized(); }));
    sdk.SetSdkKey(sdkKey);
    sdk.InitializeSdk();
}

// Each format's callbacks are attached before its first load, so that an early answer finds a
// listener.
void ApplovinMaxAdProvider::OnSdkInitialized() {
    SubscribeInterstitial();
    LoadInterstitial();
    SubscribeRewarded();
    LoadRewarded();
    SubscribeBanner();
    sdk.CreateBanner(bannerAdUnitId, Platform::AdMediation::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(bannerAdUnitId, glm::vec4(0.0f));
}

bool ApplovinMaxAdProvider::HasInterstitialVideos() const {
    // While configured is false the unit id is still empty, so the service is not asked about it.
    return configured && sdk.IsInitialized() && sdk.IsInterstitialReady(interstitialAdUnitId);
}

bool ApplovinMaxAdProvider::HasRewardedVideos() const {
    return configured && sdk.IsInitialized() && sdk.IsRewardedAdReady(rewardedAdUnitId);
}

void ApplovinMaxAdProvider::CloseShownAd() {
    if (!currentlyShownAd) return;
    // The slot is emptied before the result is set. Completing the task may resume a waiter that
    // starts another show, and a reset afterwards would throw that new show away.
    auto previous = std::move(*currentlyShownAd);
    currentlyShownAd.reset();
    previous.TrySetResult(AdWatchResult::Closed);
}

// The slot must be free by now, as both show methods see to by calling CloseShownAd; emplace would
// drop a pending source without completing it. Resetting watchResult keeps a click on the previous
// ad from counting for this one.
Platform::Task<AdWatchResult> ApplovinMaxAdProvider::BeginShow(Format format) {
    shownFormat = format;
    watchResult = AdWatchResult::Closed;
    currentlyShownAd.emplace();
    return currentlyShownAd->Task();
}

Platform::Task<AdWatchResult> ApplovinMaxAdProvider::ShowInterstitialAd(const std::string& placement) {
    // Done before the readiness test, so the older show ends as Closed even when this request then
    // gets NotAvailable.
    CloseShownAd();
    if (!HasInterstitialVideos()) return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    // The pending result exists before the service is asked, so no callback can find it missing.
    auto pending = BeginShow(Format::Interstitial);
    sdk.ShowInterstitial(interstitialAdUnitId, placement);
    interstitialAdAvailabilityChanged.Invoke(HasInterstitialVideos());
    return pending;
}

Platform::Task<AdWatchResult> ApplovinMaxAdProvider::ShowRewardedAd(const std::string& placement) {
    if (currentlyShownAd) {
        Log::Error("ShowRewardedAd called, but currently shown ad is supposedly not over yet. Closing previous.");
        CloseShownAd();
    }
    if (!HasRewardedVideos()) return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    // The task is kept in a local because a callback during the service call may finish the show
    // and empty the slot; the caller still receives the result through it.
    auto pending = BeginShow(Format::Rewarded);
    sdk.ShowRewardedAd(rewardedAdUnitId, placement);
    rewardedAdAvailabilityChanged.Invoke(HasRewardedVideos());
    return pending;
}

void ApplovinMaxAdProvider::Finish(Format format, AdWatchResult result) {
    if (currentlyShownAd && shownFormat == format) {
        auto shown = std::move(*currentlyShownAd);
        currentlyShownAd.reset();
        shown.TrySetResult(result);
    }
    // Both formats are reported, even when no show was completed.
    rewardedAdAvailabilityChanged.Invoke(HasRewardedVideos());
    interstitialAdAvailabilityChanged.Invoke(HasInterstitialVideos());
}

void ApplovinMaxAdProvider::ShowBanner() {
    if (configured) sdk.ShowBanner(bannerAdUnitId);
}

void ApplovinMaxAdProvider::HideBanner() {
    if (configured) sdk.HideBanner(bannerAdUnitId);
}

void ApplovinMaxAdProvider::Retry(Format format) {
    // A reference, so NextRetryDelay advances the counter of the failing format and leaves the
    // other's back-off alone.
    int& attempts = format == Format::Interstitial ? attemptLoadInterstitial : attemptLoadRewarded;
    LoadAfter(NextRetryDelay(attempts, maxDelay), format, lifetime.Guard());
}

Platform::Task<> ApplovinMaxAdProvider::LoadAfter(int seconds, Format format, Platform::Lifetime::Token alive) {
    co_await clock.Seconds(static_cast<float>(seconds));  // unscaled engine time: a slowed game retries on time
    // The provider may be gone after the wait, so the token, held in the coroutine's own frame, is
    // checked before any member is used.
    if (!alive.Alive()) co_return;
    if (format == Format::Interstitial) LoadInterstitial();
    else LoadRewarded();
}

void ApplovinMaxAdProvider::ReportRevenue(const AdInfo& info, AdFormat format) {
    // The arguments go by position, so their order must stay in step with the AdRevenueInfo
    // constructor.
    revenueReceived.Invoke(AdRevenueInfo("MAX", info.NetworkName, info.Placement, info.CreativeIdentifier,
                                         info.AdUnitIdentifier, info.NetworkPlacement, format, info.Revenue, "USD",
                                         sdk.CountryCode()));
}

void ApplovinMaxAdProvider::SubscribeInterstitial() {
    auto on = sdk.Interstitial();
    callbacks.push_back(on.Loaded.Subscribe([this](const std::string& unit, const AdInfo&) {
        interstitialAdAvailabilityChanged.Invoke(HasInterstitialVideos());
        Log::Info(fmt::format("Interstitial is loaded: {0}", Masked(unit)));
        // A successful load restarts the back-off: the next failure waits 2 seconds again.
        attemptLoadInterstitial = 0;
    }));
    callbacks.push_back(on.LoadFailed.Subscribe([this](const std::string& unit, const ErrorInfo& error) {
        Log::Warning(fmt::format("Failed to load interstitial: {0}. Error: {1}", Masked(unit), Describe(error)));
        // A pending interstitial ends here as NotAvailable. Finish reports readiness itself, so
        // the else branch does it only when there is no show to finish.
        if (currentlyShownAd && shownFormat == Format::Interstitial) Finish(Format::Interstitial, AdWatchResult::NotAvailable);
        else interstitialAdAvailabilityChanged.Invoke(HasInterstitialVideos());
        Retry(Format::Interstitial);
    }));
    callbacks.push_back(on.DisplayFailed.Subscribe([this](const AdInfo& ad, const ErrorInfo& error) {
        Log::Warning(fmt::format("Failed to display interstitial: {0}. Error: {1}", Masked(ad.AdUnitIdentifier), Describe(error)));
        // Loads again at once, without the back-off and without touching its counter: it was the
        // display that failed, not a load.
        LoadInterstitial();
        Finish(Format::Interstitial, AdWatchResult::Closed);
    }));
    callbacks.push_back(on.Clicked.Subscribe([this](const AdInfo& ad) {
        Log::Info(fmt::format("Interstitial is clicked: {0}", Masked(ad.AdUnitIdentifier)));
        watchResult = AdWatchResult::Clicked;
    }));
    callbacks.push_back(on.Hidden.Subscribe([this](const AdInfo& ad) {
        Log::Info(fmt::format("Interstitial is dismissed: {0}", Masked(ad.AdUnitIdentifier)));
        LoadInterstitial();
        // Closed means that no click was recorded, and for an interstitial that counts as Watched;
        // Clicked passes through unchanged.
        const auto result = watchResult == AdWatchResult::Closed ? AdWatchResult::Watched : watchResult;
        // Reset before Finish, since a waiter resumed there may begin a show that uses this same
        // field.
        watchResult = AdWatchResult::Closed;
        Finish(Format::Interstitial, result);
    }));
    callbacks.push_back(on.RevenuePaid.Subscribe([this](const AdInfo& ad) { ReportRevenue(ad, AdFormat::Interstitial); }));
}

void ApplovinMaxAdProvider::SubscribeRewarded() {
    auto on = sdk.Rewarded();
    callbacks.push_back(on.Loaded.Subscribe([this](const std::string& unit, const AdInfo&) {
        rewardedAdAvailabilityChanged.Invoke(HasRewardedVideos());
        Log::Info(fmt::format("Rewarded is loaded: {0}", Masked(unit)));
        attemptLoadRewarded = 0;
    }));
    callbacks.push_back(on.LoadFailed.Subscribe([this](const std::string& unit, const ErrorInfo& error) {
        Log::Warning(fmt::format("Failed to load rewarded: {0}. Error : {1}", Masked(unit), Describe(error)));
        Retry(Format::Rewarded);  // a pending rewarded show waits for its own callbacks
    }));
    callbacks.push_back(on.DisplayFailed.Subscribe([this](const AdInfo& ad, const ErrorInfo& error) {
        Log::Warning(fmt::format("Failed to display rewarded: {0}. Error : {1}", Masked(ad.AdUnitIdentifier), Describe(error)));
        Finish(Format::Rewarded, AdWatchResult::Closed);
        LoadRewarded();
    }));
    callbacks.push_back(on.Displayed.Subscribe(
        [](const AdInfo& ad) { Log::Info(fmt::format("Rewarded is displayed: {0}", Masked(ad.AdUnitIdentifier))); }));
    callbacks.push_back(on.Clicked.Subscribe([this](const AdInfo& ad) {
        Log::Info(fmt::format("Rewarded is clicked: {0}", Masked(ad.AdUnitIdentifier)));
        // A click after the reward must not replace Watched, or the player would lose what was
        // earned.
        if (watchResult != AdWatchResult::Watched) watchResult = AdWatchResult::Clicked;
    }));
    callbacks.push_back(on.ReceivedReward.Subscribe([this](const AdInfo& ad) {
        Log::Info(fmt::format("Reward is received: {0}", Masked(ad.AdUnitIdentifier)));
        watchResult = AdWatchResult::Watched;
    }));
    callbacks.push_back(on.Hidden.Subscribe([this](const AdInfo& ad) {
        Log::Info(fmt::format("Rewarded is dismissed: {0}", Masked(ad.AdUnitIdentifier)));
        LoadRewarded();
        // Closed is not turned into Watched as it is for interstitials: dismissing the ad without
        // a reward stays Closed.
        const auto result = watchResult;
        watchResult = AdWatchResult::Closed;
        Finish(Format::Rewarded, result);
    }));
    callbacks.push_back(on.RevenuePaid.Subscribe([this](const AdInfo& ad) { ReportRevenue(ad, AdFormat::Rewarded); }));
}

// Banners have no pending show and no retry counter, so these callbacks only log, apart from the
// one that reports revenue.
void ApplovinMaxAdProvider::SubscribeBanner() {
    auto on = sdk.Banner();
    callbacks.push_back(on.Loaded.Subscribe(
        [](const std::string& unit, const AdInfo&) { Log::Info(fmt::format("Banner is loaded: {0}", Masked(unit))); }));
    callbacks.push_back(on.LoadFailed.Subscribe([](const std::string& unit, const ErrorInfo& error) {
        Log::Warning(fmt::format("Failed to load banner: {0}, Error : {1}", Masked(unit), Describe(error)));
    }));
    callbacks.push_back(on.Clicked.Subscribe(
        [](const AdInfo& ad) { Log::Info(fmt::format("Banner is clicked {0}", Masked(ad.AdUnitIdentifier))); }));
    callbacks.push_back(on.Collapsed.Subscribe(
        [](const AdInfo& ad) { Log::Info(fmt::format("Banner is collapsed {0}", Masked(ad.AdUnitIdentifier))); }));
    callbacks.push_back(on.Expanded.Subscribe(
        [](const AdInfo& ad) { Log::Info(fmt::format("Banner is expanded {0}", Masked(ad.AdUnitIdentifier))); }));
    callbacks.push_back(on.RevenuePaid.Subscribe([this](const AdInfo& ad) { ReportRevenue(ad, AdFormat::Banner); }));
}

}  // namespace Corvid::Advertising::ApplovinMax
