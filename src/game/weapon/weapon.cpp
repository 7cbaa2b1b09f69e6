/*
 * Passes each request on to the WeaponAmmo, which holds the row of balls and the readiness; a shot
 * goes through the animator first.
 */
#include "game/weapon/weapon.h"

#include <stdexcept>

namespace Orvane::Splotter {

WeaponAmmo& Weapon::Ammo() {
    if (!weaponAmmo) weaponAmmo = Owner().GetComponentInChildren<WeaponAmmo>(true);
    if (!weaponAmmo) throw std::logic_error("Weapon " + Owner().Name() + " has no WeaponAmmo");
    return *weaponAmmo;
}

WeaponAnimator& Weapon::Animator() {
    if (!weaponAnimator) weaponAnimator = Owner().GetComponentInChildren<WeaponAnimator>(true);
    if (!weaponAnimator) throw std::logic_error("Weapon " + Owner().Name() + " has no WeaponAnimator");
    return *weaponAnimator;
}

void Weapon::Start() {
    auto* view = levelViewProvider ? levelViewProvider->Level() : nullptr;
    // Without a level view or target nothing is subscribed, and Start does not try again.
    if (!view || !view->HitTarget) return;
    elementsChanged = view->HitTarget->ElementsChanged().Subscribe([this] { Ammo().Reload(); });
}

void Weapon::Shoot() {
    if (!Ready()) return;
    Animator().Play([this] { Ammo().Shoot(); });
}

void Weapon::ResetWeapon(Callback callback) {
    auto* view = levelViewProvider ? levelViewProvider->Level() : nullptr;
    // One ball per entry in BallColors; with no level the count is 0, and the callback is still
    // handed on to the ammo.
    int count = view ? int(view->BallColors.size()) : 0;
    Ammo().ResetWeaponAmmo(count, std::move(callback));
}

void Weapon::ClearAmmo() { Ammo().ClearAmmo(); }

}  // namespace Orvane::Splotter
