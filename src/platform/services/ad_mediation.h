#pragma once
// The ad-mediation service as the advertising module calls it, and a local stand-in for it.
//
// The real service lives on the device; here SimulatedAdMediation stands in: it "initialises" a while
// after it is given a key, loads advertisements with a latency and a fill rate (a load that finds no
// fill fails, as a network's does), shows a loaded one for a few seconds, and reports clicks, rewards,
// revenue and the end of the show through the same callbacks. All of it runs on the main thread, on
// unscaled engine time, so a test decides every wait by frame count. Its draws come from its own
// seeded generator.
//
// Keys and ad unit ids are secrets of the publisher: logs carry them only through Masked().

#include <map>
#include <random>
#include <string>

#include <glm/vec4.hpp>

#include "platform/async/task.h"
#include "platform/util/event.h"
#include "platform/util/lifetime.h"

namespace Platform::AdMediation {

// "****" and the last four characters; "****" alone for a text too short to hide anything.
std::string Masked(const std::string& secret);

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0.0;  // in dollars
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
};

enum class BannerPosition { BottomCenter };

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    // The callbacks of one full-screen format; ReceivedReward is raised for rewarded advertisements only.
    // The SDK raises the events; the advertising module subscribes to the sinks.
    template <template <class...> class E>
    struct FullscreenCallbacksOf {
        E<const std::string&, const AdInfo&> Loaded;        // unit
        E<const std::string&, const ErrorInfo&> LoadFailed;  // unit
        E<const AdInfo&, const ErrorInfo&> DisplayFailed;
        E<const AdInfo&> Displayed;
        E<const AdInfo&> Clicked;
        E<const AdInfo&> ReceivedReward;
        E<const AdInfo&> Hidden;
        E<const AdInfo&> RevenuePaid;
    };
    template <template <class...> class E>
    struct BannerCallbacksOf {
        E<const std::string&, const AdInfo&> Loaded;
        E<const std::string&, const ErrorInfo&> LoadFailed;
        E<const AdInfo&> Clicked;
        E<const AdInfo&> Collapsed;
        E<const AdInfo&> Expanded;
        E<const AdInfo&> RevenuePaid;
    };
    using FullscreenCallbacks = FullscreenCallbacksOf<Event>;
    using BannerCallbacks = BannerCallbacksOf<Event>;

    Sink<> SdkInitialized() { return sdkInitialized; }
    FullscreenCallbacksOf<Sink> Interstitial() { return SinksOf(interstitial); }
    FullscreenCallbacksOf<Sink> Rewarded() { return SinksOf(rewarded); }
    BannerCallbacksOf<Sink> Banner() {
        auto& b = banner;
        return {b.Loaded, b.LoadFailed, b.Clicked, b.Collapsed, b.Expanded, b.RevenuePaid};
    }

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, glm::vec4 color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual std::string CountryCode() const = 0;  // of the SDK's configuration, once initialised
    virtual void ShowMediationDebugger() = 0;

protected:
    Event<> sdkInitialized;
    FullscreenCallbacks interstitial;
    FullscreenCallbacks rewarded;
    BannerCallbacks banner;

private:
    static FullscreenCallbacksOf<Sink> SinksOf(FullscreenCallbacks& c) {
        return {c.Loaded, c.LoadFailed, c.DisplayFailed, c.Displayed, c.Clicked, c.ReceivedReward, c.Hidden, c.RevenuePaid};
    }
};

struct SimulationSettings {
    float initializeSeconds = 0.5f;
    float loadSeconds = 1.0f;
    double fillRate = 0.9;             // chance that a load finds an advertisement
    double displayFailureRate = 0.02;  // chance that a loaded one fails to show
    double clickRate = 0.05;           // chance that the player clicks during a show
    float showSeconds = 3.0f;          // how long a shown advertisement stays on screen
    double revenue = 0.01;             // per impression, in dollars
    std::string countryCode = "US";
    unsigned seed = 20240601u;
};

class SimulatedAdMediation final : public IAdMediationSdk {
public:
    explicit SimulatedAdMediation(SimulationSettings settings = {}) : settings(std::move(settings)), random(this->settings.seed) {}

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }

    void LoadInterstitial(const std::string& unit) override { Load(Kind::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return IsReady(unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override { Show(Kind::Interstitial, unit, placement); }

    void LoadRewardedAd(const std::string& unit) override { Load(Kind::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override { Show(Kind::Rewarded, unit, placement); }

    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, glm::vec4 color) override { bannerBackground = color; }
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    std::string CountryCode() const override { return initialized ? settings.countryCode : std::string(); }
    void ShowMediationDebugger() override;

    bool IsBannerShown() const { return bannerShown; }

private:
    enum class Kind { Interstitial, Rewarded, Banner };
    enum class UnitState { Empty, Loading, Ready, Showing };

    bool IsReady(const std::string& unit) const;
    void Load(Kind kind, const std::string& unit);
    void Show(Kind kind, const std::string& unit, const std::string& placement);
    Task<> Initializing(Lifetime::Token alive);
    Task<> Loading(Kind kind, std::string unit, Lifetime::Token alive);
    Task<> Showing(Kind kind, std::string unit, std::string placement, Lifetime::Token alive);
    Task<> FailingDisplay(Kind kind, AdInfo info, ErrorInfo error, Lifetime::Token alive);
    AdInfo InfoFor(Kind kind, const std::string& unit, const std::string& placement) const;
    FullscreenCallbacks& CallbacksOf(Kind kind) { return kind == Kind::Rewarded ? rewarded : interstitial; }
    bool Roll(double chance);

    SimulationSettings settings;
    std::mt19937 random;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    std::map<std::string, UnitState> units;
    glm::vec4 bannerBackground{0.0f};
    bool bannerShown = false;
    Lifetime lifetime;  // last: delayed callbacks of a destroyed stand-in do nothing
};

}  // namespace Platform::AdMediation
