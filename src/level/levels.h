#pragma once
// The level framework: level configs and their order, the current level and its state, the level
// flow signals, and putting a level's area in place.
//
//   LevelBasedConfigs (config record) -> LevelOrderProvider + LevelConfigProvider -> LevelBuilder
//   LevelProvider (saved: the level number; BuiltInLevels when the configs cannot build it)
//   -> PrepareCurrentLevelCommand fires PrepareLevel
//   -> LoadLevelCommand -> IProvider<ILevelParent> (PrefabLevelParent / SceneLevelParent in the
//   game scene) -> LevelReadyToStart
//   The level loop's windows (home, game, completed, failed), the commands that open and close
//   them, the level label, and the loop's steps that the game supplies (level/flow/level_steps.h).
//   Around the loop: the attempt counts (saved), the play-time counters, and the revive offer on
//   ProcessFail (ReviveController decides, TryReviveCommand holds the loss while ReviveWindow counts down).
//   The pause in play (LevelPause stops the game clock, the play time and the input; PauseWindow resumes
//   or restarts the level).
//
// Rules: the framework names no game type: the game's parts are supplied steps. Remote values are not
// trusted with paths: an AreaId is a plain id looked up under "Areas/" only. A filled set that fails
// LevelBasedConfigs::Validate() is replaced whole by the built-in one. The saved level number is kept
// whatever the configs say; one they cannot build is played from BuiltInLevels.

#include "level/attempts/attempt_provider.h"
#include "level/attempts/time_counter.h"
#include "level/configs/level_config.h"
#include "level/configs/level_configs.h"
#include "level/configs/level_provider.h"
#include "level/level.h"
#include "level/level_based_installer.h"
#include "level/loading/area.h"
#include "level/loading/area_templates.h"
#include "level/loading/level_parent.h"
#include "level/loading/levels_validator.h"
#include "level/loading/shipped_levels.h"
#include "level/pause/level_pause.h"
#include "level/revive/revive_controller.h"
#include "level/revive/revive_window.h"
#include "level/revive/try_revive_command.h"
#include "level/state/level_signals.h"
#include "level/state/level_state.h"
#include "level/tools/provider.h"
#include "level/tools/random.h"
#include "level/windows/level_label.h"
#include "level/windows/level_windows.h"
#include "level/windows/pause_window.h"
#include "level/windows/window_commands.h"
#include "level/flow/level_steps.h"
