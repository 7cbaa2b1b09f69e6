#include "game/hits/hit_resolver.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Orvane::Splotter {

ResolvedHit HitResolver::Resolve(const std::string& bulletColor, const HitElement& hitElement, float damage) {
    const std::string& elementColor = hitElement.color;
    const bool wild = bulletColor == SplotterConstants::AnyColor;

    if (hitElement.isShifted) return {HitResult::Push, "", 0};
    const bool emptySector = paletteProvider.GetPalette(elementColor).overpainted;
    if (emptySector && wild) return {HitResult::Mix, GetRandomChartColor(), 0};
    // This precedes the colour comparison, so an overlapping ball discolours even a sector of its
    // own colour.
    if (paletteProvider.GetPalette(bulletColor).overlaps) return {HitResult::Mix, SplotterConstants::EmptyColor, 0};

    if (bulletColor == elementColor || wild) {
        // A ball without damage only marks the sector, so no table entry is needed for it.
        std::optional<DivisionData> data;
        if (damage > 0.0f) data = divisionSettings.GetDataFor(damage);
        // Either a sector value at or below the minimum or a denominator below 1 is enough to
        // destroy, but never without damage data.
        const bool canDestroy = data && (hitElement.value <= divisionSettings.MinElementValue || data->Denominator < 1);
        if (canDestroy) return {HitResult::Destroy, elementColor, 0};
        return {HitResult::Divide, elementColor, data ? data->Denominator : 1};
    }

    // Mixes are tried before plain painting, so a mix listed for an empty sector's colour wins
    // over the ball's own colour.
    if (CanBeMixed(bulletColor, elementColor)) return {HitResult::Mix, mixingProvider.GetMixColor(bulletColor, elementColor), 0};
    // Painting an empty sector is no mix: it stays open when mixes are locked.
    if (emptySector) return {HitResult::Mix, bulletColor, 0};
    return {HitResult::Fail, "", 0};
}

bool HitResolver::CanBeMixed(const std::string& bulletColor, const std::string& elementColor) const {
    // The level's config is needed only once the feature is unlocked and the pair has a mix.
    if (!featureProvider.HasFeatureOnCurrentLevel(LevelFeature::Mix)) return false;
    if (!mixingProvider.HasMix(bulletColor, elementColor)) return false;
    const auto& level = levelProvider.CurrentLevel();
    if (!level || !level->Config) throw std::logic_error("A hit is resolved before a level is current");
    return !level->Config->LockAllMixesExceptEmpty;
}

// Counted and then walked to, not gathered: the bot's forecast resolves hits every frame it aims.
std::string HitResolver::GetRandomChartColor() const {
    auto* view = levelViewProvider.Level();
    const auto* target = view ? view->HitTarget : nullptr;
    auto painted = [](const HitElement* e) { return e->color != SplotterConstants::EmptyColor; };
    const int count = target ? int(std::count_if(target->ActiveElements().begin(), target->ActiveElements().end(), painted)) : 0;
    if (count == 0) return bulletsColorProvider.GetActiveColor();
    int pick = random.Range(0, count);
    for (const auto* e : target->ActiveElements())
        if (painted(e) && pick-- == 0) return e->color;
    return bulletsColorProvider.GetActiveColor();  // not reached: `pick` is below `count`
}

}  // namespace Orvane::Splotter
