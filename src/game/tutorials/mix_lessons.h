#pragma once
// Which mixes of a colour the mix tutorial teaches on the current level: only those that help win
// it, read from the level's own content, so a tutorial moved to another level or colour still
// teaches a mix that works there. None when mixing does not win the level: the window stays shut.

#include <string>
#include <vector>

#include "game/hits/feature_provider.h"
#include "game/level_view/level_view.h"
#include "game/settings/mixing_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

class IMixLessons {
public:
    virtual ~IMixLessons() = default;
    virtual std::vector<Mix> WinningMixes(const std::string& mainColor) const = 0;  // in table order
};

class MixLessons final : public IMixLessons {
public:
    MixLessons(ILevelViewProvider& views, Levels::ILevelProvider& levels, IFeatureProvider& features, IMixingProvider& mixing)
        : views(views), levels(levels), features(features), mixing(mixing) {}

    // None while no level view or config is in place.
    std::vector<Mix> WinningMixes(const std::string& mainColor) const override;

private:
    ILevelViewProvider& views;
    Levels::ILevelProvider& levels;
    IFeatureProvider& features;
    IMixingProvider& mixing;
};

}  // namespace Orvane::Splotter
