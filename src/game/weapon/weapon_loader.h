#pragma once
// The weapon object of a level and the loader that makes it: the player's saved weapon id picks a
// template from WeaponsSettings, instantiated under the area's weapon parent.

#include <functional>

#include "game/level_view/level_view.h"
#include "game/pools/game_objects_factory.h"
#include "game/settings/gameplay_settings.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon_ammo.h"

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

class WeaponLoader final : public Platform::Component, public Platform::InjectedByMethod<WeaponLoader> {
public:
    Platform::GameObject* weaponParent = nullptr;  // authored

    void Inject(IPlayerData& playerData, WeaponsSettings& weapons, GameObjectsFactory& objects);

    // The first listed weapon with the player's weapon id, made under weaponParent; an id the
    // settings do not list is an error of the data.
    LevelWeaponData LoadWeapon();

private:
    IPlayerData* playerDataComponent = nullptr;
    WeaponsSettings* weaponsSettings = nullptr;
    GameObjectsFactory* objectFactory = nullptr;
};

}  // namespace Orvane::Splotter
