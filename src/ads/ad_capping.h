#pragma once
// Interstitial cooldowns: a placement is capped while a group it belongs to had an advertisement
// within the group's time, else while any advertisement is more recent than the global time. Every
// finished advertisement counts, rewarded and failed ones too.

#include "ads/ad_interfaces.h"
#include "ads/interstitial_config.h"

namespace Corvid::Advertising {

class AdCapping final : public IAdCapping {
public:
    AdCapping(const IAdsInfoProvider& history, const Interstitials::Configs::InterstitialConfig& config)
        : history(history), config(config) {}

    bool IsCapped(const std::string& placement) const override;

private:
    bool IsCappedBySpecific(const std::string& placement) const;
    bool IsCappedGlobally() const;

    const IAdsInfoProvider& history;
    const Interstitials::Configs::InterstitialConfig& config;
};

}  // namespace Corvid::Advertising
