/*
 * Turns a level into a plain LevelContent and draws conclusions from it: which mechanics deserve a
 * tip, and which mixes can help win. ReadLevelContent is the step that touches the live view and
 * weapon; TipsForContent and MixesThatWin work from its result and the settings passed in, and
 * change neither.
 */
#include "game/explain/level_content.h"

#include <algorithm>

#include "game/config/splotter_config.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A ball of this damage splits a sector bigger than the smallest instead of destroying it. No
// damage only shrinks the sector (a denominator of 1): nothing is split.
bool Divides(float damage, const DivisionSettings& divisions) {
    if (damage <= 0.0f) return false;
    try {
        return divisions.GetDataFor(damage).Denominator >= 2;
    } catch (const std::exception&) {
        return false;  // a damage the table does not cover is the asset's error, reported where hits resolve
    }
}

}  // namespace

std::vector<FirstTip> TipsForContent(const LevelContent& content, const IPaletteProvider& palette, const IMixingProvider& mixing,
                                     const DivisionSettings& divisions) {
    std::vector<FirstTip> tips;
    const auto raised = std::any_of(content.sectors.begin(), content.sectors.end(), [](const HitElement& e) { return e.isShifted; });
    if (raised) tips.push_back({FirstTipKind::Raised, "first_tip_raised", {}});
    // Generated balls count as well, so the tip can appear although none of the level's own balls
    // is a rainbow one.
    if (content.generatesAny || Contains(content.ballColors, SplotterConstants::AnyColor))
        tips.push_back({FirstTipKind::Wildcard, "first_tip_wildcard", {}});
    // Gives one tip at most, for the first overlapping colour in ball order. The rainbow ball is
    // ruled out before its palette would be looked up.
    for (const auto& ball : content.ballColors) {
        if (ball == SplotterConstants::AnyColor || !palette.GetPalette(ball).overlaps) continue;
        tips.push_back({FirstTipKind::Overlap, "first_tip_overlap", {ball}});
        break;
    }
    const bool bigSector = std::any_of(content.sectors.begin(), content.sectors.end(),
                                       [&](const HitElement& e) { return e.value > divisions.MinElementValue; });
    const bool weak = std::any_of(content.ballDamages.begin(), content.ballDamages.end(), [&](float d) { return Divides(d, divisions); });
    // Both halves are needed: a splitting ball has nothing to split when every sector is already
    // of the smallest size, and a big sector does not split without such a ball.
    if (bigSector && weak) tips.push_back({FirstTipKind::Divide, "first_tip_divide", {}});
    if (content.mixing) {
        // Takes the first ball, in firing order, that has a partner on the disc, and stops there.
        // With balls red then blue and sectors red and yellow, red passes over its own colour and
        // tries yellow; if that mix exists, the tip names red, yellow and their result, in that
        // order. If it does not, blue is tried.
        for (const auto& ball : content.ballColors) {
            if (ball == SplotterConstants::AnyColor || palette.GetPalette(ball).overlaps) continue;
            auto sector = std::find_if(content.sectors.begin(), content.sectors.end(), [&](const HitElement& e) {
                return e.color != ball && !palette.GetPalette(e.color).overpainted && mixing.HasMix(ball, e.color);
            });
            if (sector == content.sectors.end()) continue;
            tips.push_back({FirstTipKind::Mix, "first_tip_mix", {ball, sector->color, mixing.GetMixColor(ball, sector->color)}});
            break;
        }
    }
    return tips;
}

std::vector<Mix> MixesThatWin(const std::string& mainColor, const LevelContent& content, const IMixingProvider& mixing) {
    std::vector<Mix> winning;
    if (!content.mixing) return winning;
    auto onLevel = [&](const std::string& color) {
        return Contains(content.ballColors, color) ||
               std::any_of(content.sectors.begin(), content.sectors.end(), [&](const HitElement& e) { return e.color == color; });
    };
    // When balls are generated to match the disc any result can be cleared; otherwise a ball of
    // exactly that colour is required.
    auto clearable = [&](const std::string& color) {
        return content.generatesColors || Contains(content.ballColors, color);
    };
    for (const auto& mix : mixing.GetAllMixesFor(mainColor)) {
        // The table may list `mainColor` on either side of a mix, so the partner is whichever side
        // it is not.
        const std::string& other = mix.firstColor == mainColor ? mix.secondColor : mix.firstColor;
        // If red and blue make purple, then for red this needs blue among the balls or sectors,
        // and either a purple ball or generated colours.
        if (onLevel(other) && clearable(mix.result)) winning.push_back(mix);
    }
    return winning;
}

LevelContent ReadLevelContent(const LevelView& view, const Levels::LevelConfig& config, const IFeatureProvider& features) {
    LevelContent content;
    // Copied, so hits that later change the disc do not alter content already read.
    if (view.HitTarget) content.sectors = view.HitTarget->elements;
    content.ballColors = view.BallColors;
    // A weapon that has not loaded yet leaves the damages empty instead of failing.
    if (auto* weapon = view.LevelWeaponData.Weapon; weapon && weapon->weaponAmmo)
        for (const auto* ball : weapon->weaponAmmo->Bullets()) content.ballDamages.push_back(ball->Damage);
    content.generatesColors = config.GenerateAdditiveColors;
    content.generatesAny = config.GenerateAdditiveColors && config.AllowAnyColorGeneration;
    // Either switch is enough to turn mixing off: the config's lock, or the feature being absent
    // on this level.
    content.mixing = !config.LockAllMixesExceptEmpty && features.HasFeatureOnCurrentLevel(LevelFeature::Mix);
    return content;
}

}  // namespace Orvane::Splotter
