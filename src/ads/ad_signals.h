#pragma once
// One signal per advertising step, for analytics. Every one names its placement.

#include <string>

#include "ads/ad_types.h"

namespace Corvid::Advertising {

struct InterstitialAdRequested {
    std::string placement;
    bool isAdAvailable = false;  // the request's answer
};
struct InterstitialAdStarted {
    std::string placement;
};
struct InterstitialAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::Closed;
};
struct RewardedAdRequested {  // declared for the game; the advertiser does not raise it
    std::string placement;
    bool isAdAvailable = false;
};
struct RewardedAdStarted {
    std::string placement;
};
struct RewardedAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::Closed;
};
struct BannerRequested {
    std::string placement;
    bool isAdAvailable = false;
};
struct BannerStarted {
    std::string placement;
};
struct BannerWatched {
    std::string placement;
};

}  // namespace Corvid::Advertising
