/*
 * Predicts what the front ball would do to the disc on arriving some seconds from now. Observe
 * keeps the disc's last two rotations; OutlookAfter carries that turn on, casts a ray at the
 * turned disc and asks the rules about the sector it strikes. Outlook, Sure and SureOfAChange add
 * the ball's flight time first. They use the view, weapon and front ball unchecked, so CanFire
 * must hold before they are called.
 */
#include "game/autoplay/shot_forecast.h"

#include <algorithm>

#include "game/target/hit_target.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

glm::quat CarryOnTurn(const glm::quat& before, const glm::quat& after, float frameSeconds, float seconds) {
    glm::quat turn = after * glm::inverse(before);
    // Unflipped, a 10 degree turn held as -q would read as 350 degrees, and scaling that by time
    // would give a wrong rate.
    if (turn.w < 0.0f) turn = -turn;  // the same turn the short way round: q and -q are one rotation
    const float angle = glm::angle(turn);
    // A disc at rest has no usable axis, so it gets the identity turn.
    if (angle < 1e-6f || frameSeconds <= 0.0f) return glm::quat{1, 0, 0, 0};
    // For 3 degrees in a frame of 1/60 s, looking 0.5 s ahead gives 3 * 30 = 90 degrees.
    return glm::angleAxis(angle * (seconds / frameSeconds), glm::axis(turn));
}

void ShotForecast::Observe(float seconds) {
    auto* view = views.Level();
    if (!view || !view->HitTarget) {
        observed = nullptr;
        return;
    }
    const glm::quat now = view->HitTarget->GetTransform().localRotation;
    // A new level's disc has no last frame yet: it counts as standing still for one frame.
    previous = observed == view->HitTarget ? latest : now;
    latest = now;
    observed = view->HitTarget;
    // A zero-length frame keeps the last length, since CarryOnTurn divides by it.
    if (seconds > 0.0f) frameSeconds = seconds;
}

bool ShotForecast::CanFire() const {
    auto* view = views.Level();
    if (!view || !view->HitTarget || !view->LevelWeaponData.Weapon) return false;
    auto* weapon = view->LevelWeaponData.Weapon;
    return weapon->Ready() && !weapon->weaponAmmo->Bullets().empty() && colors.ActiveCount() > 0;
}

bool ShotForecast::Bare() const {
    auto* view = views.Level();
    return view && view->HitTarget && view->HitTarget->ActiveElements().empty();
}

HitResult ShotForecast::Outlook(float delaySeconds) const {
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& target = *views.Level()->HitTarget;
    // A straight flight: 6 units at 12 a second add 0.5 s to the delay.
    float flight = glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
    return OutlookAfter(delaySeconds + flight);
}

bool ShotForecast::SureOfAChange(float delaySeconds) const {
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& target = *views.Level()->HitTarget;
    const float arrival = delaySeconds + glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
    // Arrivals from SureFrames early to SureFrames late must all pass; one that would fall before
    // now is clamped to 0.
    for (int frames = -SureFrames; frames <= SureFrames; ++frames)
        if (OutlookAfter(std::max(0.0f, arrival + float(frames) * frameSeconds), true) != HitResult::Mix) return false;
    return true;
}

bool ShotForecast::Sure(std::initializer_list<HitResult> wanted, float delaySeconds) const {
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& target = *views.Level()->HitTarget;
    float flight = glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
    float arrival = delaySeconds + flight;
    for (int frames = -SureFrames; frames <= SureFrames; ++frames) {
        const float seconds = std::max(0.0f, arrival + float(frames) * frameSeconds);
        if (std::find(wanted.begin(), wanted.end(), OutlookAfter(seconds)) == wanted.end()) return false;
    }
    return true;
}

HitResult ShotForecast::OutlookAfter(float seconds, bool changeOnly) const {
    auto& target = *views.Level()->HitTarget;
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& transform = target.GetTransform();
    // The live disc itself is turned for the ray, so this rotation is put back before either
    // return.
    const glm::quat now = transform.localRotation;
    // The last frame's turn, about the parent's axes, carried on at the same rate.
    if (observed == &target) transform.localRotation = CarryOnTurn(previous, latest, frameSeconds, seconds) * now;
    auto* struck = target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
    transform.localRotation = now;
    if (!struck) return HitResult::Fail;
    const ResolvedHit hit = rules.Resolve(colors.FrontActiveColor(), *struck, ball.Damage);
    // A mix that gives the sector the colour it already has changes nothing, so changeOnly counts
    // it as a Fail.
    return changeOnly && hit.result == HitResult::Mix && hit.color == struck->color ? HitResult::Fail : hit.result;
}

}  // namespace Orvane::Splotter
