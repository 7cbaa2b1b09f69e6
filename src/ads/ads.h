#pragma once
// Advertising: interstitial and rewarded advertisements by placement, under capping rules, with the
// game's sound muted while one plays.
//
//   // Between levels: the level gate, the cooldowns and the switch decide, then the network's fill.
//   if (advertiser.RequestInterstitial("LevelCompleted", level)) co_await ads.ShowInterstitialAd("LevelCompleted");
//
//   // A rewarded offer: only Watched grants the reward.
//   if (ads.HasRewardedVideoAndNotCapped("Revive") && co_await ads.ShowRewardedAd("Revive") == AdWatchResult::Watched) ...
//
// IAdvertiser and IAdEventTracker are the advertiser's; IAdProvider is the network behind it.
// Signals for analytics: ads/ad_signals.h. The "interstitial" config record is InterstitialConfig,
// which the program lists with its config records.
//
// Rules: a show mutes once and unmutes once on every way out (result, exception, a newer request).
// Keys and unit ids reach the log only masked. AdDisabler never refuses rewarded advertisements.

#include "ads/ad_interfaces.h"
#include "ads/ad_signals.h"
#include "ads/ad_types.h"
#include "ads/advertising_installer.h"
#include "ads/interstitial_config.h"
