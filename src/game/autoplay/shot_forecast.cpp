#include "game/autoplay/shot_forecast.h"

#include <algorithm>

#include "game/target/hit_target.h"
#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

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
    if (seconds > 0.0f) frameSeconds = seconds;
}

bool ShotForecast::CanFire() const {
    auto* view = views.Level();
    if (!view || !view->HitTarget || !view->LevelWeaponData.Weapon) return false;
    auto* weapon = view->LevelWeaponData.Weapon;
    return weapon->Ready() && !weapon->weaponAmmo->Bullets().empty() && !colors.ActiveColors().empty();
}

bool ShotForecast::Bare() const {
    auto* view = views.Level();
    return view && view->HitTarget && view->HitTarget->ActiveElements().empty();
}

HitResult ShotForecast::Outlook(float delaySeconds) const {
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& target = *views.Level()->HitTarget;
    float flight = glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
    return OutlookAfter(delaySeconds + flight);
}

bool ShotForecast::Sure(std::initializer_list<HitResult> wanted, float delaySeconds) const {
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& target = *views.Level()->HitTarget;
    float flight = glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / ball.movementSpeed;
    float arrival = delaySeconds + flight;
    for (float seconds : {arrival - frameSeconds, arrival, arrival + frameSeconds})
        if (std::find(wanted.begin(), wanted.end(), OutlookAfter(std::max(0.0f, seconds))) == wanted.end()) return false;
    return true;
}

HitResult ShotForecast::OutlookAfter(float seconds) const {
    auto& target = *views.Level()->HitTarget;
    auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    auto& transform = target.GetTransform();
    const glm::quat now = transform.localRotation;
    // The last frame's turn, about the parent's axes, carried on at the same rate.
    const glm::quat turn = observed == &target ? latest * glm::inverse(previous) : glm::quat{1, 0, 0, 0};
    if (glm::angle(turn) >= 1e-6f)
        transform.localRotation = glm::angleAxis(glm::angle(turn) * (seconds / frameSeconds), glm::axis(turn)) * now;
    auto* struck = target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
    transform.localRotation = now;
    return struck ? rules.Resolve(colors.ActiveColors().front(), *struck, ball.Damage).result : HitResult::Fail;
}

}  // namespace Orvane::Splotter
