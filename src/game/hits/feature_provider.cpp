/*
 * Compares the current level number with the first level configured for a feature, reading both
 * afresh on each call.
 */
#include "game/hits/feature_provider.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Splotter {

bool FeatureProvider::HasFeatureOnCurrentLevel(LevelFeature levelFeature) const {
    const auto& starts = config.FeatureConfig.LevelStartFeature;
    auto found = starts.find(levelFeature);
    if (found == starts.end())
        throw std::invalid_argument("The features config has no LevelStartFeature entry for " +
                                    nlohmann::json(levelFeature).get<std::string>());
    // The bound is inclusive: a feature starting at level 5 is off at 4 and on from 5 onwards.
    return levelProvider.CurrentLevelNumber() >= found->second;
}

}  // namespace Orvane::Splotter
