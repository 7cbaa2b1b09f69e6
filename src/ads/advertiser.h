#pragma once
// The advertiser: the game's one door to advertisements. It decides whether an interstitial may be
// shown (level gate, cooldowns, the switch, then the provider's fill), shows interstitials and
// rewarded advertisements with the game's sound muted, keeps the watch history and raises one signal
// per step. Readiness of rewarded advertisements is the provider's alone: they are never capped.
//
// Muting nests in the sound module, so every show mutes once and unmutes once whatever happens: the
// result arrives, the provider fails the show, or a newer request makes the provider close this one.

#include <string>

#include "ads/ad_interfaces.h"
#include "ads/interstitial_config.h"
#include "core/core.h"
#include "platform/di.h"
#include "sound/sound.h"

namespace Corvid::Advertising {

class Advertiser final : public IAdEventTracker, public IAdvertiser, public Platform::IInitializable {
public:
    static constexpr const char* GenericInterstitialPlacement = "GenericInt";
    static constexpr const char* GenericRewardedPlacement = "GenericRewarded";
    static constexpr const char* BannerPlacement = "default";

    Advertiser(IAdDisabler& disabler, IAdProvider& provider, IAdsInfoProvider& history, const Platform::AsyncClock& frames,
               Sounds::ISounds& sounds, const Interstitials::Configs::InterstitialConfig& config,
               const Interstitials::Availability::IInterstitialsAvailabilityProvider& availability,
               const IAdCapping& capping, Platform::SignalBus& bus)
        : disabler(disabler), provider(provider), history(history), frames(frames), sounds(sounds),
          config(config), availability(availability), capping(capping), bus(bus) {}

    // Starts the provider, relays its events and watches rewarded readiness once a second.
    void Initialize() override;

    bool HasRewardedVideos() const override { return provider.HasRewardedVideos(); }
    bool HasRewardedVideoAndNotCapped(const std::string& placement) const override {
        return provider.HasRewardedVideoAndNotCapped(placement);
    }
    // Without the level gate.
    bool HasInterstitialAndNotCapped(const std::string& placement) const override;
    bool HasInterstitialAndNotCapped(const std::string& placement, int level) const;
    bool RequestInterstitial(const std::string& placement, int level) override;

    // Capping is the caller's question (RequestInterstitial); a show only checks the disabling flag.
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override;
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override { provider.HideBanner(); }

private:
    using ProviderShow = Platform::Task<AdWatchResult> (IAdProvider::*)(const std::string&);
    // One show of either kind: muted throughout, Started once the provider has it, then the history
    // and Watched, both skipped when the advertiser died during the show.
    template <class Started, class Watched>
    Platform::Task<AdWatchResult> Show(std::string placement, ProviderShow show);
    Platform::Task<> WatchAvailability(Platform::Lifetime::Token alive);

    IAdDisabler& disabler;
    IAdProvider& provider;
    IAdsInfoProvider& history;
    const Platform::AsyncClock& frames;
    Sounds::ISounds& sounds;
    const Interstitials::Configs::InterstitialConfig& config;
    const Interstitials::Availability::IInterstitialsAvailabilityProvider& availability;
    const IAdCapping& capping;
    Platform::SignalBus& bus;
    Platform::Connection rewardedRelay;      // provider -> our RewardedAdAvailabilityChanged
    Platform::Connection interstitialRelay;  // provider -> our InterstitialAdAvailabilityChanged
    Platform::Connection revenueRelay;       // provider -> our RevenueReceived
    Platform::Lifetime lifetime;             // last: shows and the watch that outlive us touch nothing
};

}  // namespace Corvid::Advertising
