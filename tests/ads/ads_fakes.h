/*
 * Lets a test drive the advertiser without a network, real time or a running game. The rig builds
 * a real Advertiser with real history, capping and availability on top of the fakes, applies the
 * config and initializes it, so a test starts with everything running. A test then calls the
 * advertiser, ends the pending show through the provider, and reads the recorded signals, provider
 * calls and mute counts. Time has two independent sources: the manual clock for the history, and
 * engine frames for the readiness watch.
 */
#pragma once
// Stand-ins around the advertiser: a clock the test moves, a provider whose shows the test ends,
// sounds that count their mutes, and an engine whose frames the test steps (Second(): sixty of them).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ad_capping.h"
#include "ads/ad_interfaces.h"
#include "ads/ad_signals.h"
#include "ads/ads_info_provider.h"
#include "ads/advertiser.h"
#include "ads/availability.h"
#include "platform/di.h"
#include "support/harness.h"
#include "sound/sound.h"

namespace AdsTesting {

using namespace Corvid::Advertising;
using Corvid::Advertising::Interstitials::Availability::InterstitialsAvailabilityController;
using Corvid::Advertising::Interstitials::Configs::GeneralInterstitialConfig;
using Corvid::Advertising::Interstitials::Configs::InterstitialConfig;
using Corvid::Advertising::Interstitials::Configs::PlacementsCappingSetup;

class ManualClock final : public ITimeProvider {
public:
    UtcTime CurrentTime() const override { return now; }
    // Negative seconds move the clock back, which is how a test places history entries in the
    // past. The cast drops whatever is finer than one tick of the clock.
    void Advance(double seconds) {
        now += std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(seconds));
    }
    // The start is 438,000 hours after the clock's epoch, so stepping back a few minutes stays far
    // above zero.
    UtcTime now = UtcTime(std::chrono::hours(24 * 365 * 50));
};

// Every show waits until the test ends it. Like a network, a new show ends the pending one as Closed.
class ScriptedProvider final : public IAdProvider {
public:
    // The test plays the provider's network, so it raises the provider's events.
    using IAdProvider::interstitialAdAvailabilityChanged;
    using IAdProvider::revenueReceived;
    void Start() override { ++starts; }
    bool HasRewardedVideos() const override { return rewardedReady; }
    // The placement is ignored: one flag answers for every placement, so any cooldown a test sees
    // comes from the advertiser's own capping.
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return rewardedReady; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return interstitialReady; }
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override { return Show("interstitial " + placement); }
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override { return Show("rewarded " + placement); }
    void ShowBanner() override { calls.push_back("show banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }

    // The source is swapped for a fresh one before it completes. Code that resumes on the result
    // and starts another show therefore finds an empty slot, not the source being completed. With
    // no show pending, only an unused source is completed and nobody notices.
    void Finish(AdWatchResult result) { std::exchange(pending, {}).TrySetResult(result); }
    void Fail() { std::exchange(pending, {}).TrySetError(std::make_exception_ptr(std::runtime_error("network gone"))); }

    bool rewardedReady = true;
    bool interstitialReady = true;
    bool throwOnShow = false;
    int starts = 0;
    std::vector<std::string> calls;

private:
    Platform::Task<AdWatchResult> Show(std::string what) {
        // The refusal comes before anything is recorded or replaced, so a refused show leaves no
        // call and does not end the one still pending. It is thrown straight out of the call, not
        // delivered through a task; Fail covers that second way.
        if (throwOnShow) throw std::runtime_error("show refused");
        calls.push_back(std::move(what));
        // The old show ends before the new task is handed out, so whoever awaited it may run on
        // while the new request is still being made.
        std::exchange(pending, {}).TrySetResult(AdWatchResult::Closed);
        return pending.Task();
    }
    Platform::CompletionSource<AdWatchResult> pending;
};

// Counts like the sound module's nesting mute; `unmatched` below zero would be an extra Unmute.
class CountingSounds final : public Corvid::Sounds::ISounds {
public:
    bool SoundsEnabled() const override { return true; }
    void SoundsEnabled(bool) override {}
    bool MusicEnabled() const override { return true; }
    void MusicEnabled(bool) override {}
    void PlayTheme(std::shared_ptr<Platform::AudioClip>, float) override {}
    void PlaySound(std::shared_ptr<Platform::AudioClip>, float, float, float, float) override {}
    // The two counters answer different questions: after one muted show, unmatched is back at 0
    // while mutes stays at 1, which proves the sound was muted at all.
    void Mute() override { ++unmatched, ++mutes; }
    void Unmute() override { --unmatched; }
    void ApplySettings(bool, bool) override {}
    void SetMasterVolume(float, float) override {}

    int unmatched = 0;
    int mutes = 0;
};

class SwitchableDisabler final : public IAdDisabler {
public:
    bool ShouldDisableAds() const override { return disabled; }
    bool disabled = false;
};

// The advertiser over the fakes, with the real history, capping and switch, and the signals recorded.
struct AdvertiserRig {
    // The members below are already built when this body runs, but the advertiser does nothing
    // until Initialize. Signals are declared before they are subscribed to, and the subscriptions
    // exist before Initialize, so nothing raised during start-up is missed.
    explicit AdvertiserRig(GeneralInterstitialConfig general = {}) {
        bus.DeclareSignal<InterstitialAdRequested>();
        bus.DeclareSignal<InterstitialAdStarted>();
        bus.DeclareSignal<InterstitialAdWatched>();
        bus.DeclareSignal<RewardedAdStarted>();
        bus.DeclareSignal<RewardedAdWatched>();
        bus.DeclareSignal<BannerRequested>();
        bus.DeclareSignal<BannerStarted>();
        bus.DeclareSignal<BannerWatched>();
        connections.push_back(bus.Subscribe<InterstitialAdRequested>([this](const InterstitialAdRequested& s) {
            // The text holds the placement and the answer, as in "requested LevelCompleted yes",
            // so a test can compare whole sequences as plain strings.
            signals.push_back("requested " + s.placement + (s.isAdAvailable ? " yes" : " no"));
        }));
        connections.push_back(bus.Subscribe<InterstitialAdStarted>(
            [this](const InterstitialAdStarted& s) { signals.push_back("interstitial started " + s.placement); }));
        connections.push_back(bus.Subscribe<InterstitialAdWatched>([this](const InterstitialAdWatched& s) {
            signals.push_back("interstitial watched " + s.placement + " " + ToString(s.result));
        }));
        connections.push_back(bus.Subscribe<RewardedAdStarted>(
            [this](const RewardedAdStarted& s) { signals.push_back("rewarded started " + s.placement); }));
        connections.push_back(bus.Subscribe<RewardedAdWatched>([this](const RewardedAdWatched& s) {
            signals.push_back("rewarded watched " + s.placement + " " + ToString(s.result));
        }));
        connections.push_back(bus.Subscribe<BannerRequested>([this](const BannerRequested& s) {
            signals.push_back("banner requested " + s.placement + (s.isAdAvailable ? " yes" : " no"));
        }));
        connections.push_back(bus.Subscribe<BannerStarted>([this](const BannerStarted&) { signals.push_back("banner started"); }));
        connections.push_back(bus.Subscribe<BannerWatched>([this](const BannerWatched&) { signals.push_back("banner watched"); }));
        config.General = std::move(general);
        config.PostProcess();  // as the configs module does after its fill: the switch takes the default
        advertiser.Initialize();
    }

    Platform::SignalBus bus;
    std::vector<Platform::Connection> connections;
    std::vector<std::string> signals;
    ManualClock clock;
    InterstitialConfig config;
    InterstitialsAvailabilityController availability{config};
    AdsInfoProvider history{clock};
    AdCapping capping{history, config};
    SwitchableDisabler disabler;
    ScriptedProvider provider;
    CountingSounds sounds;
    Testing::TestEngine engine;  // the readiness watch runs on its frames
    Platform::AsyncClock frames{engine.Engine()};
    // Declared last because it takes references to the members above: they are constructed before
    // it and destroyed after it. A member it uses must not move below this line.
    Advertiser advertiser{disabler, provider, history, frames, sounds, config, availability, capping, bus};
    // This moves frames only. The manual clock stands still, so no cooldown gets shorter while the
    // readiness watch runs.
    void Second() { engine.Step(60); }
};

}  // namespace AdsTesting
