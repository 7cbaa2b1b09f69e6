/*
 * Tells whether the balls left can still clear the disc, by trying to prove that they cannot. The
 * probe copies the live level, disc and queue into a plain PlayState, and the judge works on that
 * alone. For each sector still to clear the judge finds the balls that could finish it, matches
 * sectors to such balls one to one, then compares the number of balls with the least number
 * needed. A failed match names a sector's colour, a mere shortage leaves the colour empty, and
 * doubt comes back as no dead end.
 */
#include "game/completion/dead_end.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <numeric>
#include <set>

#include "game/config/splotter_config.h"
#include "platform/log.h"

namespace Orvane::Splotter {

using Levels::LevelCompletionMode;

namespace {

// Both proofs count sectors that must each be dealt with, so other modes get no verdict.
bool Judged(LevelCompletionMode mode) {
    return mode == LevelCompletionMode::DestroyAllSectors || mode == LevelCompletionMode::EraseAllSectors ||
           mode == LevelCompletionMode::DiscolorAllSectors;
}

}  // namespace

// The hit rules, for a sector that is not raised, reduced to what they leave: the sector cleared,
// turned into another colour, unknown (a wild ball paints an empty sector with a random colour of
// the disc), or a miss.
std::optional<std::vector<bool>> DeadEndJudge::ClearingBalls(const PlayState& state, const PlayState::Sector& sector) const {
    if (sector.raised) return std::nullopt;  // it takes a neighbour's colour once pushed
    const bool discolour = state.mode == LevelCompletionMode::DiscolorAllSectors;
    enum class Kind { Clear, Becomes, Unsure, Miss };
    struct Outcome {
        Kind kind;
        std::string color;
    };
    auto outcome = [&](const std::string& sectorColor, const std::string& ball) -> Outcome {
        const bool empty = paletteProvider.GetPalette(sectorColor).overpainted;
        Outcome result{Kind::Miss, ""};
        // Has to come before the AnyColor test below, which would count this hit as a clear.
        if (empty && ball == SplotterConstants::AnyColor) return {Kind::Unsure, ""};
        // An overlapping ball is tested before equal colours: even on a sector of its own colour
        // it leaves EmptyColor instead of clearing it.
        if (paletteProvider.GetPalette(ball).overlaps) result = {Kind::Becomes, SplotterConstants::EmptyColor};
        else if (ball == sectorColor || ball == SplotterConstants::AnyColor) return {Kind::Clear, ""};
        else if (state.mixesAllowed && mixingProvider.HasMix(ball, sectorColor)) result = {Kind::Becomes, mixingProvider.GetMixColor(ball, sectorColor)};
        else if (empty) result = {Kind::Becomes, ball};
        // In the discolouring mode reaching EmptyColor is the goal, so that change counts as the
        // clear.
        if (discolour && result.kind == Kind::Becomes && result.color == SplotterConstants::EmptyColor) return {Kind::Clear, ""};
        return result;
    };

    // Only the kinds of ball matter here. Ignoring how many there are can only make more colours
    // reachable, which errs towards "not dead".
    const std::set<std::string> kinds(state.balls.begin(), state.balls.end());
    std::vector<std::string> reachable{sector.color};
    // The list grows while it is walked, hence the index; it ends because a colour is added once.
    // If blue turns red into purple and no other mix applies, a red sector with the balls blue and
    // purple reaches {red, purple}, and only the purple ball is marked as clearing.
    for (size_t i = 0; i < reachable.size(); ++i)
        for (const auto& ball : kinds) {
            auto o = outcome(reachable[i], ball);
            if (o.kind == Kind::Unsure) return std::nullopt;
            if (o.kind == Kind::Becomes && std::find(reachable.begin(), reachable.end(), o.color) == reachable.end())
                reachable.push_back(o.color);
        }

    // One flag per ball, not per kind, since the matching hands out each ball separately.
    std::vector<bool> clearing(state.balls.size(), false);
    for (size_t b = 0; b < state.balls.size(); ++b)
        clearing[b] = std::any_of(reachable.begin(), reachable.end(),
                                  [&](const std::string& color) { return outcome(color, state.balls[b]).kind == Kind::Clear; });
    return clearing;
}

std::optional<DeadEnd> DeadEndJudge::Judge(const PlayState& state) const {
    if (!Judged(state.mode) || state.ballsGenerated) return std::nullopt;
    const bool discolour = state.mode == LevelCompletionMode::DiscolorAllSectors;

    // In the discolouring mode a sector already in EmptyColor is done; in the other modes it still
    // has to go.
    std::vector<const PlayState::Sector*> open;  // still to clear
    for (const auto& sector : state.sectors)
        if (!(discolour && sector.color == SplotterConstants::EmptyColor)) open.push_back(&sector);
    if (open.empty()) return std::nullopt;

    const size_t n = state.balls.size();
    std::vector<std::vector<bool>> candidates;
    // An unsure sector accepts every ball, so it can fail the matching only when balls run short.
    for (auto* sector : open) candidates.push_back(ClearingBalls(state, *sector).value_or(std::vector<bool>(n, true)));
    auto count = [&](size_t s) { return std::count(candidates[s].begin(), candidates[s].end(), true); };

    // The most constrained sectors first, so the one reported is the one the balls fail first.
    std::vector<size_t> order(open.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return count(a) < count(b); });

    std::vector<int> owner(n, -1);  // ball -> sector it is the last of
    std::vector<bool> visited;
    std::vector<size_t> tried;      // sectors met on the last search
    // Finds a ball for sector s, moving earlier owners to other balls if need be. With two sectors
    // that both accept balls 0 and 1, the first takes 0; the second asks for 0, the first moves to
    // 1, and both are served.
    std::function<bool(size_t)> augment = [&](size_t s) {
        tried.push_back(s);
        for (size_t b = 0; b < n; ++b) {
            if (!candidates[s][b] || visited[b]) continue;
            // Marked before the recursion, so one search tries a ball once and cannot circle.
            visited[b] = true;
            if (owner[b] < 0 || augment(size_t(owner[b]))) {
                owner[b] = int(s);
                return true;
            }
        }
        return false;
    };
    for (size_t s : order) {
        // Both start afresh for each sector: old marks would hide balls, and old entries would
        // name sectors that had no part in the failure.
        visited.assign(n, false);
        tried.clear();
        if (augment(s)) continue;
        // These sectors together want more balls than can clear them; name the pickiest.
        size_t pickiest = *std::min_element(tried.begin(), tried.end(), [&](size_t a, size_t b) {
            return count(a) != count(b) ? count(a) < count(b) : a < b;  // then the first on the disc
        });
        // With two red sectors and a single red ball, the second search fails having met both;
        // their counts tie at 1, so the first on the disc gives the colour.
        return DeadEnd{open[pickiest]->color};
    }

    size_t needed = 0;
    // The matching has already shown that there are at least as many balls as open sectors, so
    // only raised ones can tip this: three open sectors, one of them raised, need 4 balls.
    for (auto* sector : open) needed += sector->raised ? 2 : 1;
    if (needed > n) return DeadEnd{""};
    return std::nullopt;
}

std::optional<DeadEnd> DeadEndProbe::Probe() {
    try {
        auto* view = levelViewProvider.Level();
        const auto& level = levelProvider.CurrentLevel();
        if (!view || !view->HitTarget || !level || !level->Config) return std::nullopt;
        auto& target = *view->HitTarget;
        if (target.Animator().IsPushing()) return std::nullopt;
        const auto& config = *level->Config;

        PlayState state;
        for (auto* sector : target.ActiveElements()) state.sectors.push_back({sector->color, sector->isShifted});
        state.balls = bulletsColorProvider.ActiveColors();
        for (auto& color : bulletsColorProvider.WaitingColors()) state.balls.push_back(std::move(color));
        state.mode = config.LevelCompletionMode;
        state.ballsGenerated = config.GenerateAdditiveColors;
        state.mixesAllowed = !config.LockAllMixesExceptEmpty && featureProvider.HasFeatureOnCurrentLevel(LevelFeature::Mix);
        return judge.Judge(state);
    } catch (const std::exception& e) {
        // A judge that cannot judge must not end a level.
        Platform::Log::Error(e.what());
        return std::nullopt;
    }
}

}  // namespace Orvane::Splotter
