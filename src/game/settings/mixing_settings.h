#pragma once
// Colour mixing: which pair of colours (unordered) gives which colour.

#include <string>
#include <vector>

#include "configs/configs.h"
#include "platform/di.h"

namespace Orvane::Splotter {

struct Mix {
    std::string result;
    std::string firstColor;
    std::string secondColor;

    bool Matches(const std::string& a, const std::string& b) const {
        return (firstColor == a && secondColor == b) || (firstColor == b && secondColor == a);
    }
};
CORVID_CONFIG_JSON(Mix, result, firstColor, secondColor)

class IMixingProvider {
public:
    virtual ~IMixingProvider() = default;
    virtual bool HasMix(const std::string& firstColor, const std::string& secondColor) const = 0;
    // The result of the first matching mix; only asked when HasMix said yes.
    virtual std::string GetMixColor(const std::string& bulletColor, const std::string& elementColor) const = 0;
    virtual std::vector<Mix> GetAllMixesFor(const std::string& color) const = 0;  // in list order
};

class MixingSettings final : public Platform::SettingsAsset, public IMixingProvider {
public:
    std::vector<Mix> mixes;

    bool HasMix(const std::string& firstColor, const std::string& secondColor) const override;
    std::string GetMixColor(const std::string& bulletColor, const std::string& elementColor) const override;
    std::vector<Mix> GetAllMixesFor(const std::string& color) const override;
};
CORVID_CONFIG_JSON(MixingSettings, mixes)


}  // namespace Orvane::Splotter
