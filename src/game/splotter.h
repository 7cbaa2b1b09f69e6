#pragma once
// The game: its config records and settings assets, the rules of a hit and the ball-colour queue,
// pools and effects, cameras, level completion and score, the tutorials, the autoplay bot and the
// human model of the playtest, the lab (record, replay, the level solver), the analytics routers,
// and installers.
//
// Rules: every random draw of the game's logic comes from the one seeded IRandom (--seed), so a run
// is fixed by its seed and its taps; look-only randomness feeds nothing back. One ball flies at a
// time: the weapon is ready again only on the target's ElementsChanged. A level ends once: of two
// checks in one dispatch the first decides, and only while the level state is Started.

#include "game/analytics/game_analytics_installer.h"
#include "game/autoplay/auto_player.h"
#include "game/autoplay/human_player.h"
#include "game/config/splotter_config.h"
#include "game/content/content_check.h"
#include "game/flow/direct_level_start.h"
#include "game/hits/hit_report.h"
#include "game/lab/lab.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "game/sounds/splotter_sounds.h"
#include "game/splotter_installer.h"
