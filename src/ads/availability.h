#pragma once
// The interstitial switch: off until the "interstitial" config is applied, then its default, and the
// debug switch's state whenever that is used.

#include "ads/ad_interfaces.h"
#include "ads/interstitial_config.h"

namespace Corvid::Advertising::Interstitials::Availability {

class InterstitialsAvailabilityController final : public IInterstitialsAvailabilityProvider,
                                                  public IInterstitialsAvailabilityController {
public:
    // Follows every fill of `config`; made eagerly, so it listens before the configs are applied.
    explicit InterstitialsAvailabilityController(Configs::InterstitialConfig& config)
        : filled(config.Filled().Subscribe([this](const Configs::GeneralInterstitialConfig& general) {
              ApplyDefault(general.InterstitialsEnabled);
          })) {}

    bool IsAvailable() const override { return isAvailable; }
    void Toggle(bool value) override { isAvailable = value; }
    void ApplyDefault(bool value) override { isAvailable = value; }

private:
    bool isAvailable = false;     // no interstitial before the config says so
    Platform::Connection filled;  // last: ends before the flag
};

}  // namespace Corvid::Advertising::Interstitials::Availability
