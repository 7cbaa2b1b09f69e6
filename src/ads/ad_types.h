#pragma once
// The advertising vocabulary: how a shown advertisement ended, its format, a paid impression and
// one entry of the watch history.

#include <chrono>
#include <string>

#include "configs/configs.h"

namespace Corvid::Advertising {

enum class AdWatchResult : int {
    Watched = 0,       // shown to the end (interstitial) or reward granted (rewarded)
    Closed = 1,        // closed early, failed to display, or replaced by a newer request
    NotAvailable = 2,  // no advertisement was ready
    Disabled = 3,      // advertisements are switched off for this user
    NotTimeForAd = 4,  // declared for callers; the advertiser never produces it
    OnCooldown = 5,    // declared for callers; the advertiser never produces it
    Clicked = 6,       // the user clicked the advertisement
};
CORVID_CONFIG_ENUM(AdWatchResult, {AdWatchResult::Watched, "Watched"}, {AdWatchResult::Closed, "Closed"},
                   {AdWatchResult::NotAvailable, "NotAvailable"}, {AdWatchResult::Disabled, "Disabled"},
                   {AdWatchResult::NotTimeForAd, "NotTimeForAd"}, {AdWatchResult::OnCooldown, "OnCooldown"},
                   {AdWatchResult::Clicked, "Clicked"})

// "Watched", "Closed", ...: the member's name, as analytics reports it.
std::string ToString(AdWatchResult result);

enum class AdFormat : int { Interstitial = 0, Rewarded = 1, Banner = 2, Mrec = 3 };
CORVID_CONFIG_ENUM(AdFormat, {AdFormat::Interstitial, "Interstitial"}, {AdFormat::Rewarded, "Rewarded"},
                   {AdFormat::Banner, "Banner"}, {AdFormat::Mrec, "Mrec"})

// One paid impression.
struct AdRevenueInfo {
    AdRevenueInfo() = default;
    AdRevenueInfo(std::string network, std::string source, std::string placement, std::string creativeId,
                  std::string adUnitId, std::string adNetworkPlacement, AdFormat adFormat, double value,
                  std::string currency, std::string country)
        : Network(std::move(network)), Source(std::move(source)), Placement(std::move(placement)),
          AdNetworkPlacement(std::move(adNetworkPlacement)), AdUnitId(std::move(adUnitId)),
          CreativeId(std::move(creativeId)), AdFormat(adFormat), Currency(std::move(currency)), Value(value),
          Country(std::move(country)) {}

    std::string Network;             // the mediation that paid
    std::string Source;              // the network behind it
    std::string Placement;
    std::string AdNetworkPlacement;
    std::string AdUnitId;
    std::string CreativeId;
    Advertising::AdFormat AdFormat = Advertising::AdFormat::Interstitial;
    std::string Currency;
    double Value = 0.0;
    std::string Country;
};

// The history's clock: UTC.
using UtcTime = std::chrono::system_clock::time_point;

namespace Saves {

// One watched (or attempted) advertisement.
struct AdInfo {
    std::string Placement;
    UtcTime WatchTime;
    AdWatchResult WatchResult = AdWatchResult::Closed;
};

}  // namespace Saves

}  // namespace Corvid::Advertising
