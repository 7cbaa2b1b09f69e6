#pragma once
// The mediation service's key and ad unit ids, authored in "Settings/AppLovinMaxSettings". They are
// the publisher's secrets: logs name them only masked.

#include <memory>
#include <string>

#include "configs/configs.h"
#include "core/core.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::Advertising::ApplovinMax::Settings {

inline constexpr const char* PlaceholderAdUnitId = "replace_dummy_id";

struct AppLovinMaxSettings final : Platform::SettingsAsset {
    std::string Name;
    std::string DummyId;
    std::string SdkKey;
    std::string IosInterstitialAdUnitId = PlaceholderAdUnitId;
    std::string IosRewardedAdUnitId = PlaceholderAdUnitId;
    std::string IosBannerAdUnitId = PlaceholderAdUnitId;
    std::string AndroidInterstitialAdUnitId = PlaceholderAdUnitId;
    std::string AndroidRewardedAdUnitId = PlaceholderAdUnitId;
    std::string AndroidBannerAdUnitId = PlaceholderAdUnitId;

    // The shipped build is Android's, so these are the ones in use.
    const std::string& InterstitialAdUnitId() const { return AndroidInterstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return AndroidRewardedAdUnitId; }
    const std::string& BannerAdUnitId() const { return AndroidBannerAdUnitId; }
};
CORVID_CONFIG_JSON(AppLovinMaxSettings, Name, DummyId, SdkKey, IosInterstitialAdUnitId, IosRewardedAdUnitId,
                   IosBannerAdUnitId, AndroidInterstitialAdUnitId, AndroidRewardedAdUnitId, AndroidBannerAdUnitId)

// The asset, or none when it is missing or does not read.
std::shared_ptr<AppLovinMaxSettings> LoadAppLovinMaxSettings(const Platform::Resources& resources);

// Whether the key and every Android unit id are there; logs each problem.
bool ValidateAppLovinMaxSettings(const AppLovinMaxSettings& settings);

// The mediation module's self-check: fails when the asset is missing or incomplete (the details of an
// incomplete one are logged by the validation).
Corvid::ModuleVerificationResult CheckAppLovinMaxSettings(const Platform::Resources& resources);

}  // namespace Corvid::Advertising::ApplovinMax::Settings
