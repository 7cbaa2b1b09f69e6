#pragma once
// The weapon: a short row of coloured balls under the target. A tap fires the front ball at the
// disc; it announces its arrival with BulletCollision, squashes, bursts and goes back to its pool;
// the row slides forward and, once the disc has changed, the next colour appears at the back.
// One ball flies at a time: the weapon is ready again only after the hit was processed.

#include <functional>

#include "game/level_view/level_view.h"
#include "game/weapon/weapon_ammo.h"
#include "platform/engine.h"
#include "platform/util.h"

namespace Orvane::Splotter {

class WeaponAnimator : public Platform::Component {
public:
    virtual void Play(std::function<void()> callback) = 0;  // the firing animation, then `callback`
};

// The ball weapon has no firing animation.
class BallsWeaponAnimator final : public WeaponAnimator {
public:
    void Play(std::function<void()> callback) override {
        if (callback) callback();
    }
};

class Weapon : public Platform::Component, public Platform::InjectedByMethod<Weapon> {
public:
    using Callback = std::function<void()>;

    Splotter::WeaponAmmo* weaponAmmo = nullptr;          // on the same object unless authored
    Splotter::WeaponAnimator* weaponAnimator = nullptr;  // on the same object unless authored

    void Inject(ILevelViewProvider& views) { levelViewProvider = &views; }

    // Fires the front ball when ready; a tap at any other time does nothing.
    virtual void Shoot();
    // Loads the level's ball colours; `callback` when the balls have popped in.
    virtual void ResetWeapon(Callback callback);
    // Stops the queue's animations.
    virtual void ClearAmmo();

    bool Ready() { return Ammo().Ready; }
    Splotter::WeaponAmmo& Ammo();

protected:
    void Start() override;  // reloads on every change of the level's disc from now on

private:
    Splotter::WeaponAnimator& Animator();

    ILevelViewProvider* levelViewProvider = nullptr;
    Platform::Connection elementsChanged;  // dropped with the weapon
};

}  // namespace Orvane::Splotter
