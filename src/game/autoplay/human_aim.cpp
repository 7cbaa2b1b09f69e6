#include "game/autoplay/human_aim.h"

#include <algorithm>
#include <array>

namespace Orvane::Splotter {

const char* ShotKindName(ShotKind kind) {
    switch (kind) {
        case ShotKind::Miss: return "miss";
        case ShotKind::Mix: return "mix";
        case ShotKind::Paint: return "paint";
        case ShotKind::Push: return "push";
        case ShotKind::Clear: return "clear";
    }
    return "?";
}

ShotKind ShotJudge::Judge(const std::string& ball, const HitElement& sector) const {
    if (sector.isShifted) return ShotKind::Push;
    const bool empty = palette.GetPalette(sector.color).overpainted;
    const bool wild = ball == SplotterConstants::AnyColor;
    if (empty && wild) return ShotKind::Paint;
    if (palette.GetPalette(ball).overlaps) return ShotKind::Mix;  // it discolours whatever it meets
    if (wild || ball == sector.color) return ShotKind::Clear;
    const auto& level = levels.CurrentLevel();
    const bool locked = level && level->Config && level->Config->LockAllMixesExceptEmpty;
    if (!locked && features.HasFeatureOnCurrentLevel(LevelFeature::Mix) && mixes.HasMix(ball, sector.color)) return ShotKind::Mix;
    if (empty) return ShotKind::Paint;
    return ShotKind::Miss;
}

std::vector<ShotKind> ShotJudge::Preference() const {
    const auto& level = levels.CurrentLevel();
    if (level && level->Config && level->Config->LevelCompletionMode == Levels::LevelCompletionMode::DiscolorAllSectors)
        return {ShotKind::Clear, ShotKind::Push, ShotKind::Mix, ShotKind::Paint};
    return {ShotKind::Clear, ShotKind::Push, ShotKind::Paint, ShotKind::Mix};
}

ShotKind KindAt(const AimSituation& situation, float seconds) {
    const float along = situation.speed * seconds;
    for (const auto& sector : situation.view)
        if (along >= sector.from && along < sector.to) return sector.kind;
    return ShotKind::Miss;  // not in view: nothing to go on
}

std::optional<ShotKind> WantedKind(const AimSituation& situation) {
    for (ShotKind kind : situation.preference)
        for (const auto& sector : situation.view)
            if (sector.kind == kind) return kind;
    return std::nullopt;
}

namespace {

// Landings of a tap `delay` from now: on time and spread over the timing error either side.
std::array<float, 5> Landings(const AimSituation& situation, float delay) {
    const float arrival = delay + situation.flight, e = situation.timingError;
    return {arrival - e, arrival - e / 2, arrival, arrival + e / 2, arrival + e};
}

}  // namespace

std::optional<Aim> GoodMoment(const AimSituation& situation) {
    const auto wanted = WantedKind(situation);
    if (!wanted) return std::nullopt;
    std::optional<float> first, last;
    for (float delay = situation.earliest; delay <= situation.earliest + situation.horizon; delay += situation.step) {
        const auto landings = Landings(situation, delay);
        const bool good = std::all_of(landings.begin(), landings.end(), [&](float t) { return KindAt(situation, t) == *wanted; });
        if (good) {
            if (!first) first = delay;
            last = delay;
        } else if (first) {
            break;
        }
    }
    if (!first) return std::nullopt;
    // Already good: tap as soon as allowed. Coming: aim for the sector's middle, not its edge, but a
    // wide sector is not waited through.
    if (*first <= situation.earliest) return Aim{situation.earliest, *wanted};
    return Aim{*first + std::min((*last - *first) / 2, situation.centreReach), *wanted};
}

Aim BestLooking(const AimSituation& situation) {
    Aim best{situation.earliest, KindAt(situation, situation.earliest + situation.flight)};
    int bestMisses = 1 << 30;
    for (float delay = situation.earliest; delay <= situation.earliest + situation.horizon; delay += situation.step) {
        int misses = 0;
        for (float t : Landings(situation, delay)) misses += KindAt(situation, t) == ShotKind::Miss ? 1 : 0;
        const ShotKind kind = KindAt(situation, delay + situation.flight);
        if (misses < bestMisses || (misses == bestMisses && int(kind) > int(best.kind))) {
            best = {delay, kind};
            bestMisses = misses;
        }
    }
    return best;
}

}  // namespace Orvane::Splotter
