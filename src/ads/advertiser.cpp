/*
 * Puts the game's own gates and bookkeeping around the ad provider. A caller asks
 * RequestInterstitial first and then starts a show; both kinds of show run through the Show
 * coroutine, which mutes, waits for the provider's result, then writes the history and fires the
 * signals. Provider events reach the advertiser's own subscribers once Initialize has run. The
 * coroutines can outlive the object, so they hold a lifetime token and check it after a wait,
 * before touching members.
 */
#include "ads/advertiser.h"

#include "ads/ad_signals.h"
#include "platform/log.h"

namespace Corvid::Advertising {

namespace {

// One Mute() matched by exactly one Unmute(), on whatever path the show leaves by (its result, an
// exception, a replaced request); none once the advertiser is gone, since the sounds go with it.
class MuteScope {
public:
    MuteScope(Sounds::ISounds& sounds, Platform::Lifetime::Token owner) : sounds(&sounds), owner(std::move(owner)) {
        sounds.Mute();
    }
    MuteScope(const MuteScope&) = delete;
    MuteScope& operator=(const MuteScope&) = delete;
    ~MuteScope() { Release(); }

    void Release() {
        if (sounds && owner.Alive()) sounds->Unmute();
        // Clearing the pointer makes a second call do nothing: Show releases early and the
        // destructor calls this again.
        sounds = nullptr;
    }

private:
    Sounds::ISounds* sounds;
    Platform::Lifetime::Token owner;
};

std::string OrGeneric(std::string placement, const char* generic) {
    if (!placement.empty()) return placement;
    Platform::Log::Error("Placement was not set, using generic");
    return generic;
}

}  // namespace

void Advertiser::Initialize() {
    provider.Start();
    rewardedRelay = provider.RewardedAdAvailabilityChanged().Subscribe([this](bool ready) { rewardedAdAvailabilityChanged.Invoke(ready); });
    interstitialRelay = provider.InterstitialAdAvailabilityChanged().Subscribe(
        [this](bool ready) { interstitialAdAvailabilityChanged.Invoke(ready); });
    revenueRelay = provider.RevenueReceived().Subscribe([this](const AdRevenueInfo& info) { revenueReceived.Invoke(info); });
    WatchAvailability(lifetime.Guard());
}

// Signals only a change from the last value seen by this loop. A change relayed from the provider
// is not recorded in hadRewarded, so subscribers may hear the same value twice.
Platform::Task<> Advertiser::WatchAvailability(Platform::Lifetime::Token alive) {
    if (!alive.Alive()) co_return;
    bool hadRewarded = HasRewardedVideos();
    for (;;) {
        co_await frames.Seconds(1.0f);
        if (!alive.Alive()) co_return;
        const bool hasRewarded = HasRewardedVideos();
        if (hasRewarded != hadRewarded) {
            hadRewarded = hasRewarded;
            rewardedAdAvailabilityChanged.Invoke(hasRewarded);
            // A subscriber may have destroyed the advertiser during Invoke, and the next line
            // reads a member.
            if (!alive.Alive()) co_return;
        }
        if (disabler.ShouldDisableAds()) HideBanner();
    }
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement) const {
    if (capping.IsCapped(placement)) return false;
    if (!availability.IsAvailable()) return false;
    return provider.HasInterstitialAndNotCapped(placement);
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement, int level) const {
    // With LevelToShowAd at 5, level 4 is refused and level 5 goes on to the other checks.
    if (level < config.General.LevelToShowAd) return false;
    return HasInterstitialAndNotCapped(placement);
}

bool Advertiser::RequestInterstitial(const std::string& placement, int level) {
    const bool answer = HasInterstitialAndNotCapped(placement, level);
    bus.Fire(InterstitialAdRequested{placement, answer});
    return answer;
}

Platform::Task<AdWatchResult> Advertiser::ShowInterstitialAd(const std::string& placement) {
    if (disabler.ShouldDisableAds()) return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::Disabled);
    return Show<InterstitialAdStarted, InterstitialAdWatched>(
        OrGeneric(placement, GenericInterstitialPlacement), &IAdProvider::ShowInterstitialAd);
}

// The disabling flag is not consulted here, so rewarded shows go on while interstitials answer
// Disabled.
Platform::Task<AdWatchResult> Advertiser::ShowRewardedAd(const std::string& placement) {
    return Show<RewardedAdStarted, RewardedAdWatched>(OrGeneric(placement, GenericRewardedPlacement),
                                                      &IAdProvider::ShowRewardedAd);
}

template <class Started, class Watched>
Platform::Task<AdWatchResult> Advertiser::Show(std::string placement, ProviderShow show) {
    const auto alive = lifetime.Guard();
    // Muted before the provider call, which may close an older show: that show's unmute takes the
    // nesting from 2 to 1, so the sound stays off.
    MuteScope mute(sounds, alive);
    auto pending = (provider.*show)(placement);
    bus.Fire(Started{placement});
    const AdWatchResult result = co_await pending;
    // Released ahead of the signal, so Watched handlers run with this show's mute already lifted.
    mute.Release();
    if (!alive.Alive()) co_return result;
    history.RegisterAdWatch(placement, result);
    bus.Fire(Watched{placement, result});
    co_return result;
}

void Advertiser::ShowBanner() {
    if (disabler.ShouldDisableAds()) {
        bus.Fire(BannerRequested{BannerPlacement, false});
        return;
    }
    bus.Fire(BannerRequested{BannerPlacement, true});
    provider.ShowBanner();
    bus.Fire(BannerStarted{BannerPlacement});
    bus.Fire(BannerWatched{BannerPlacement});
}

std::string ToString(AdWatchResult result) {
    for (const auto& [value, name] : CorvidEnumNames(static_cast<AdWatchResult*>(nullptr)))
        if (value == result) return name;
    return std::to_string(static_cast<int>(result));
}

}  // namespace Corvid::Advertising
