#pragma once
// What a level view loaded for its level: the player's weapon.

#include "game/pools/pool_ids.h"

namespace Orvane::Splotter {

class Weapon;

struct LevelWeaponData {
    Splotter::BulletId BulletId;       // not filled: the weapon's ammo names its own balls
    Splotter::Weapon* Weapon = nullptr;  // lives under the area's weapon parent
};

}  // namespace Orvane::Splotter
