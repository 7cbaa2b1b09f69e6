#pragma once
// The "interstitial" config: the switch's default, the level gate and the cooldowns.
//
//   {"InterstitialsEnabled": true, "LevelToShowAd": 3, "GlobalTimeCapping": 30,
//    "SpecificCappings": [{"PlacementsGroup": ["LevelCompleted", "LevelFailed"], "TimeCapping": 60}]}

#include <cstdint>
#include <string>
#include <vector>

#include "configs/configs.h"
#include "platform/util.h"

namespace Corvid::Advertising::Interstitials::Configs {

// A cooldown shared by a group of placements: an advertisement on any of them caps them all.
struct PlacementsCappingSetup {
    std::vector<std::string> PlacementsGroup;
    float TimeCapping = 0.0f;  // seconds
};
CORVID_CONFIG_JSON(PlacementsCappingSetup, PlacementsGroup, TimeCapping)
inline void CheckConfig(const PlacementsCappingSetup& s, Corvid::Configs::ConfigBounds& b) {
    b.Within("TimeCapping", s.TimeCapping, 0.0f, 86400.0f);  // a day
    b.Within("PlacementsGroup.Count", s.PlacementsGroup.size(), std::size_t{0}, std::size_t{100});
}

struct GeneralInterstitialConfig {
    bool InterstitialsEnabled = true;                     // the switch's default
    std::int32_t LevelToShowAd = 0;                       // no interstitial below this level number
    float GlobalTimeCapping = 0.0f;                       // seconds since the last advertisement of any kind
    std::vector<PlacementsCappingSetup> SpecificCappings;
};
CORVID_CONFIG_JSON(GeneralInterstitialConfig, InterstitialsEnabled, LevelToShowAd, GlobalTimeCapping, SpecificCappings)
inline void CheckConfig(const GeneralInterstitialConfig& g, Corvid::Configs::ConfigBounds& b) {
    b.Within("LevelToShowAd", g.LevelToShowAd, 0, Corvid::Configs::ConfigLimits::MaxLevelNumber);
    b.Within("GlobalTimeCapping", g.GlobalTimeCapping, 0.0f, 86400.0f);
    b.Nested("SpecificCappings", g.SpecificCappings);
}

// Filled by the configs module. Its post-processing tells whoever listens to Filled, which the
// availability switch does: the copies the configs module fills aside to try late values have no
// listener, so a trial never moves the switch of the running session.
struct InterstitialConfig : Corvid::Configs::IPostProcessable {
    GeneralInterstitialConfig General;
    Platform::Sink<const GeneralInterstitialConfig&> Filled() { return filled; }  // after every fill

    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<InterstitialConfig>& t) {
        t.Json("General", &InterstitialConfig::General, {.key = "interstitial"});
    }
    void PostProcess() override { filled.Invoke(General); }
private:
    Platform::Event<const GeneralInterstitialConfig&> filled;
};

}  // namespace Corvid::Advertising::Interstitials::Configs
