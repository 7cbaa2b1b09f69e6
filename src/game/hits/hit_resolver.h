#pragma once
// The rules of a hit: what a ball of a colour does to the sector it strikes.

#include <string>

#include "game/config/splotter_config.h"
#include "game/hits/bullets_colors.h"
#include "game/hits/feature_provider.h"
#include "game/level_view/level_view.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "game/target/hit_target.h"
#include "level/levels.h"

namespace Orvane::Splotter {

struct ResolvedHit {
    HitResult result = HitResult::Fail;
    std::string color;    // colour id the sector is left with or divided into; "" for none
    int denominator = 0;  // parts of a division
    bool operator==(const ResolvedHit&) const = default;
};

class IHitResolver {
public:
    virtual ~IHitResolver() = default;
    virtual ResolvedHit Resolve(const std::string& bulletColor, const HitElement& hitElement, float damage) = 0;
};

// First matching rule wins: a raised sector is pushed; a wild ball on an empty sector paints it with
// a colour from the disc; an overlapping ball discolours; the sector's own colour (or a wild ball)
// destroys or divides; a mixable pair repaints once mixing is unlocked and allowed; an empty sector
// takes the ball's colour; anything else is a miss.
class HitResolver final : public IHitResolver {
public:
    HitResolver(ILevelViewProvider& levelViewProvider, IBulletsColorProvider& bulletsColorProvider,
                Levels::ILevelProvider& levelProvider, IMixingProvider& mixingProvider, DivisionSettings& divisionSettings,
                IPaletteProvider& paletteProvider, IFeatureProvider& featureProvider, Levels::IRandom& random)
        : levelViewProvider(levelViewProvider), bulletsColorProvider(bulletsColorProvider), levelProvider(levelProvider),
          mixingProvider(mixingProvider), divisionSettings(divisionSettings), paletteProvider(paletteProvider),
          featureProvider(featureProvider), random(random) {}

    // A damage above 0 that no division entry covers is an error of the asset (std::invalid_argument).
    ResolvedHit Resolve(const std::string& bulletColor, const HitElement& hitElement, float damage) override;

private:
    bool CanBeMixed(const std::string& bulletColor, const std::string& elementColor) const;
    // A uniformly chosen colour of the painted sectors in play, so common colours come up more.
    std::string GetRandomChartColor() const;

    ILevelViewProvider& levelViewProvider;
    IBulletsColorProvider& bulletsColorProvider;
    Levels::ILevelProvider& levelProvider;
    IMixingProvider& mixingProvider;
    DivisionSettings& divisionSettings;
    IPaletteProvider& paletteProvider;
    IFeatureProvider& featureProvider;
    Levels::IRandom& random;
};

}  // namespace Orvane::Splotter
