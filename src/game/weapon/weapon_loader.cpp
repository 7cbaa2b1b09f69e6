/*
 * Turns the player's weapon id into a weapon object in the level, throwing when the id or the
 * template doesn't fit.
 */
#include "game/weapon/weapon_loader.h"

#include <stdexcept>

#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

void WeaponLoader::Inject(IPlayerData& playerData, WeaponsSettings& weapons, GameObjectsFactory& objects) {
    playerDataComponent = &playerData;
    weaponsSettings = &weapons;
    objectFactory = &objects;
}

LevelWeaponData WeaponLoader::LoadWeapon() {
    const auto& id = playerDataComponent->WeaponId();
    for (const auto& data : weaponsSettings->Weapons) {
        if (data.Id != id) continue;
        // Without an authored parent, the weapon goes under the loader itself.
        auto* parent = weaponParent ? &weaponParent->GetTransform() : &GetTransform();
        auto& made = objectFactory->Create(data.Template, parent);
        auto* weapon = made.GetComponentInChildren<Weapon>(true);
        // Checked only after creation, because the component is searched for in the object made
        // from the template.
        if (!weapon) throw std::invalid_argument("Weapon template " + data.Template + " has no Weapon");
        return LevelWeaponData{{}, weapon};
    }
    throw std::invalid_argument("WeaponsSettings has no weapon with id " + id);
}

}  // namespace Orvane::Splotter
