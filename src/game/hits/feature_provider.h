#pragma once
// Features that unlock by level number (colour mixing), read from the "features" config.

#include "game/config/splotter_config.h"
#include "level/levels.h"

namespace Orvane::Splotter {

class IFeatureProvider {
public:
    virtual ~IFeatureProvider() = default;
    // The current level number has reached the feature's first level. A feature the config does
    // not list is an error of the config (std::invalid_argument).
    virtual bool HasFeatureOnCurrentLevel(LevelFeature levelFeature) const = 0;
};

class FeatureProvider final : public IFeatureProvider {
public:
    FeatureProvider(SplotterConfig& config, Levels::ILevelProvider& levelProvider) : config(config), levelProvider(levelProvider) {}
    bool HasFeatureOnCurrentLevel(LevelFeature levelFeature) const override;

private:
    SplotterConfig& config;
    Levels::ILevelProvider& levelProvider;
};

}  // namespace Orvane::Splotter
