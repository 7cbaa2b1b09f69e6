#pragma once
// The advertising contracts. IAdEventTracker is what the game asks of advertisements; the advertiser
// answers it with capping, and every provider answers it with what its network has loaded.

#include <chrono>
#include <string>

#include "ads/ad_types.h"
#include "platform/async.h"
#include "platform/util.h"

namespace Corvid::Advertising {

class IAdEventTracker {
public:
    virtual ~IAdEventTracker() = default;
    virtual bool HasRewardedVideos() const = 0;
    virtual bool HasRewardedVideoAndNotCapped(const std::string& placement) const = 0;
    virtual bool HasInterstitialAndNotCapped(const std::string& placement) const = 0;

    Platform::Sink<bool> RewardedAdAvailabilityChanged() { return rewardedAdAvailabilityChanged; }
    Platform::Sink<bool> InterstitialAdAvailabilityChanged() { return interstitialAdAvailabilityChanged; }
    Platform::Sink<const AdRevenueInfo&> RevenueReceived() { return revenueReceived; }  // an impression was paid

    // Complete with the outcome; a provider failure is a result, never an error of the task.
    virtual Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) = 0;
    virtual Platform::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

protected:
    Platform::Event<bool> rewardedAdAvailabilityChanged;      // raised by the implementation
    Platform::Event<bool> interstitialAdAvailabilityChanged;  // raised by the implementation
    Platform::Event<const AdRevenueInfo&> revenueReceived;    // raised by the implementation
};

// What actually loads and shows advertisements (a mediation SDK, or the development fake).
class IAdProvider : public IAdEventTracker {
public:
    virtual void Start() = 0;  // begin initialising; readiness follows later
};

class IAdvertiser {
public:
    virtual ~IAdvertiser() = default;
    // Whether an interstitial may be shown now for `placement` at `level`; raises InterstitialAdRequested.
    virtual bool RequestInterstitial(const std::string& placement, int level) = 0;
};

class IAdCapping {
public:
    virtual ~IAdCapping() = default;
    virtual bool IsCapped(const std::string& placement) const = 0;
};

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual UtcTime CurrentTime() const = 0;
};

class IAdsInfoProvider {
public:
    virtual ~IAdsInfoProvider() = default;
    virtual std::chrono::duration<double> TimeSinceLastAdWatched() const = 0;
    virtual std::chrono::duration<double> TimeSinceLastAdWatched(const std::string& placement) const = 0;
    virtual void RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) = 0;
};

class IAdDisabler {
public:
    virtual ~IAdDisabler() = default;
    virtual bool ShouldDisableAds() const = 0;
};

namespace Interstitials::Availability {

class IInterstitialsAvailabilityProvider {
public:
    virtual ~IInterstitialsAvailabilityProvider() = default;
    virtual bool IsAvailable() const = 0;
};

class IInterstitialsAvailabilityController {
public:
    virtual ~IInterstitialsAvailabilityController() = default;
    virtual void Toggle(bool isAvailable) = 0;        // the debug switch
    virtual void ApplyDefault(bool isAvailable) = 0;  // the "interstitial" config
};

}  // namespace Interstitials::Availability

}  // namespace Corvid::Advertising
