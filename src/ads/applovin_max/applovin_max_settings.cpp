/*
 * Loads the mediation settings and judges whether they are complete. The provider uses only the
 * loader, while the module's check loads the asset for itself, validates it and turns the outcome
 * into a verification result.
 */
#include "ads/applovin_max/applovin_max_settings.h"

#include "platform/log.h"

namespace Corvid::Advertising::ApplovinMax::Settings {

std::shared_ptr<AppLovinMaxSettings> LoadAppLovinMaxSettings(const Platform::Resources& resources) {
    try {
        return Platform::LoadSettingsAsset<AppLovinMaxSettings>(resources, "Settings/AppLovinMaxSettings");
    } catch (const std::exception&) {
        // A failed load becomes null, so callers test for one case instead of catching.
        return nullptr;
    }
}

bool ValidateAppLovinMaxSettings(const AppLovinMaxSettings& settings) {
    // Without a key the ad unit ids are not examined, so only this error is logged.
    if (settings.SdkKey.empty()) {
        Platform::Log::Error("AppLovin Max configuration parameters is missing. No sdk key is provided");
        return false;
    }
    bool valid = true;
    auto check = [&](const std::string& id, const std::string& name) {
        // An id left at the placeholder counts as missing, just like an empty one. The lambda only
        // ever clears valid, so all three ids are checked and each gap gets its own log line.
        if (!id.empty() && id != PlaceholderAdUnitId) return;
        Platform::Log::Error("AppLovin Max " + name + " ad unit id is missing. " + name + " will not work properly");
        valid = false;
    };
    check(settings.AndroidInterstitialAdUnitId, "interstitial");
    check(settings.AndroidRewardedAdUnitId, "reward");
    check(settings.AndroidBannerAdUnitId, "banner");
    return valid;
}

Corvid::ModuleVerificationResult CheckAppLovinMaxSettings(const Platform::Resources& resources) {
    using Corvid::ModuleVerificationResult;
    auto settings = LoadAppLovinMaxSettings(resources);
    if (!settings) return ModuleVerificationResult::HasError("AppLovin Max settings is missing. AppLovin Max will not work properly");
    if (!ValidateAppLovinMaxSettings(*settings))
        return ModuleVerificationResult::HasError("AppLovin Max configuration parameters is missing. AppLovin Max will not work properly");
    return ModuleVerificationResult::NoErrors();
}

}  // namespace Corvid::Advertising::ApplovinMax::Settings
