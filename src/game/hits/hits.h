#pragma once
// The rule book of a hit: the ball-colour queue, features unlocked by level number, the resolution
// of a ball against a sector, and the collision handler that acts on the target.
//
//   BulletCollision -> BulletsCollisionsHandler -> HitTarget.Raycast -> IHitResolver.Resolve
//   -> HitTarget (destroy / erase / discolour / divide / repaint / push) or LevelFailing
//   -> HitProcessed
//   HitTarget.ElementsChanged -> weapon reload -> IBulletsColorProvider (GetNextColor, UseCurrentColor)

#include "game/hits/bullets_collisions_handler.h"
#include "game/hits/bullets_color_provider.h"
#include "game/hits/bullets_colors.h"
#include "game/hits/feature_provider.h"
#include "game/hits/hit_report.h"
#include "game/hits/hit_resolver.h"
#include "game/hits/level_loss_reason.h"
