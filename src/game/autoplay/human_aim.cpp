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
    // It discolours whatever it meets: an empty sector stays as it was, like a paint that changes
    // nothing; the preference then says whether whitening a painted one is the aim or a loss.
    if (palette.GetPalette(ball).overlaps) return empty ? ShotKind::Paint : ShotKind::Mix;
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

float Travelled(const AimSituation& situation, float seconds) {
    const float v = situation.speed, a = situation.acceleration;
    if (a < 0.0f) seconds = std::min(seconds, v / -a);  // at rest from then on
    return std::max(0.0f, v * seconds + 0.5f * a * seconds * seconds);
}

ShotKind KindAt(const AimSituation& situation, float seconds) {
    const float along = Travelled(situation, seconds);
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

// Arrivals of a tap `delay` from now, evenly over the timing error either side of on time.
constexpr int LandingCount = 17;
std::array<float, LandingCount> Landings(const AimSituation& situation, float delay) {
    std::array<float, LandingCount> landings{};
    const float arrival = delay + situation.flight, e = situation.timingError;
    for (int i = 0; i < LandingCount; ++i) landings[size_t(i)] = arrival - e + 2 * e * float(i) / float(LandingCount - 1);
    return landings;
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
    struct Option {
        float delay;
        int misses;
        ShotKind kind;
    };
    std::vector<Option> options;
    for (float delay = situation.earliest; delay <= situation.earliest + situation.horizon; delay += situation.step) {
        int misses = 0;
        for (float t : Landings(situation, delay)) misses += KindAt(situation, t) == ShotKind::Miss ? 1 : 0;
        options.push_back({delay, misses, KindAt(situation, delay + situation.flight)});
    }
    if (options.empty()) return {situation.earliest, KindAt(situation, situation.earliest + situation.flight)};
    auto better = [](const Option& a, const Option& b) { return a.misses != b.misses ? a.misses < b.misses : int(a.kind) > int(b.kind); };
    const Option best = *std::min_element(options.begin(), options.end(), better);
    // The first stretch of delays as good as the best, and its middle: the sector's middle, not its
    // edge; at once when that stretch is already here.
    auto same = [&](const Option& o) { return !better(best, o) && !better(o, best); };
    auto first = std::find_if(options.begin(), options.end(), same);
    auto last = first;
    while (last + 1 != options.end() && same(*(last + 1))) ++last;
    if (first == options.begin()) return {first->delay, first->kind};  // as good as it gets, now
    const Option& middle = *(first + (last - first) / 2);
    return {middle.delay, middle.kind};
}

}  // namespace Orvane::Splotter
