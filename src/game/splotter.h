#pragma once
// The game: its config records and settings assets, pools and effects, cameras and installer.

#include "game/cameras/cameras.h"
#include "game/config/splotter_config.h"
#include "game/content/content_check.h"
#include "game/level_view/level_view.h"
#include "game/pools/effect_commands.h"
#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/pool_ids.h"
#include "game/pools/pool_kinds.h"
#include "game/pools/universal_pool.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "game/signals.h"
#include "game/splotter_installer.h"
#include "game/target/hit_target_rotation.h"
