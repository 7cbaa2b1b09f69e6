#pragma once
// The weapon: a short row of coloured balls under the target. A tap fires the front ball at the
// disc; it announces its arrival with BulletCollision, squashes, bursts and goes back to its pool;
// the row slides forward and, once the disc has changed, the next colour appears at the back.
// One ball flies at a time: the weapon is ready again only after the hit was processed.

#include "game/weapon/bullets.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon_ammo.h"
#include "game/weapon/weapon_flow.h"
#include "game/weapon/weapon_loader.h"
