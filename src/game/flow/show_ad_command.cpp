/*
 * Requests and shows an advertisement under one placement name, which the derived command supplies
 * through Placement.
 */
#include "game/flow/show_ad_command.h"

namespace Orvane::Splotter {

Platform::Task<> ShowAdCommand::Execute() {
    const std::string placement = Placement();
    if (!advertiser.RequestInterstitial(placement, levels.CurrentLevelNumber())) co_return;
    co_await ads.ShowInterstitialAd(placement);
}

}  // namespace Orvane::Splotter
