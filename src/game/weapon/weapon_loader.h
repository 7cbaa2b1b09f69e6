#pragma once
// The loader of a level's weapon: the player's saved weapon id picks a template from
// WeaponsSettings, instantiated under the area's weapon parent.

#include "game/pools/game_objects_factory.h"
#include "game/settings/gameplay_settings.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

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
