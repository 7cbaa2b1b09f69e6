/*
 * Finds colour mixes by walking the list in order, with the two colours of a mix accepted either
 * way round.
 */
#include "game/settings/mixing_settings.h"

#include <stdexcept>

#include "configs/configs.h"

namespace Orvane::Splotter {

// Asked before GetMixColor, which throws where this says no.
bool MixingSettings::HasMix(const std::string& firstColor, const std::string& secondColor) const {
    for (auto& mix : mixes)
        if (mix.Matches(firstColor, secondColor)) return true;
    return false;
}

std::string MixingSettings::GetMixColor(const std::string& bulletColor, const std::string& elementColor) const {
    for (auto& mix : mixes)
        if (mix.Matches(bulletColor, elementColor)) return mix.result;
    throw std::invalid_argument("No mix of " + bulletColor + " and " + elementColor);
}

// Returns copies; a mix with the colour on both sides is added once.
std::vector<Mix> MixingSettings::GetAllMixesFor(const std::string& color) const {
    std::vector<Mix> found;
    for (auto& mix : mixes)
        if (mix.firstColor == color || mix.secondColor == color) found.push_back(mix);
    return found;
}

}  // namespace Orvane::Splotter
