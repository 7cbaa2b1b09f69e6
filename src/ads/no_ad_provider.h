#pragma once
// The provider of a build that has no advertising network (a release build for the editor): nothing
// is ever ready and every show ends at once as NotAvailable, so the advertiser still works.

#include "ads/ad_interfaces.h"

namespace Corvid::Advertising {

class NoAdProvider final : public IAdProvider {
public:
    void Start() override {}
    bool HasRewardedVideos() const override { return false; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return false; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return false; }
    Platform::Task<AdWatchResult> ShowInterstitialAd(const std::string&) override {
        return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    }
    Platform::Task<AdWatchResult> ShowRewardedAd(const std::string&) override {
        return Platform::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
};

}  // namespace Corvid::Advertising
