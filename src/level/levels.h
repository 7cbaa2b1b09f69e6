#pragma once
// The level framework as other folders see it: the level and its records, the level flow signals,
// the level's state, the services the game and the program call, the steps of the level loop that
// the game supplies, and the module's installer. Everything else stays inside level/.
//
//   LevelBasedConfigs (config record) -> level builder -> ILevelProvider (saved: the level number)
//   -> PrepareLevel -> ILevelParent (a parent in the game scene puts the area in place)
//   -> LevelReadyToStart; then the loop's windows (home, game, completed, failed) and signals, with
//   the attempt counts, play-time counters, the revive offer on ProcessFail and the pause around it.
//
// Rules: the framework names no game type: the game's parts are supplied steps (Steps::*, plain tags
// the flow table names as Supplied<Step>). Remote values are not trusted with paths: an AreaId is a
// plain id looked up under "Areas/" only. A filled set that fails LevelBasedConfigs::Validate() is
// replaced whole by the built-in one. The saved level number is kept whatever the configs say; one
// they cannot build is played from the built-in levels.
//
// This face pulls nothing of core or the platform: what it only names is declared ahead. IProvider<T>
// is the shared tools' (tools/tools.h).
//
//   level/level.h                  Level: a number and the config it is played with
//   level/configs/level_config.h   the records: LevelConfig, LevelsOrder, LevelSettings, ReviveConfig
//   level/configs/level_configs.h  LevelBasedConfigs, ILevelProvider and the builder's interfaces
//   level/configs/random.h         IRandom, the run's seed
//   level/state/level_signals.h    the level flow signals
//   level/state/level_state.h      LevelState, ILevelStateProvider
//   level/attempts/counters.h      IAttemptProvider, ITimeCounter, ITimeCounterController
//   level/loading/level_parent.h   ILevelParent
//   level/loading/level_check.h    the shipped levels' check (`--validate-levels`)
//   level/windows/loop_windows.h   which loop window a window is, and the control that moves it on
//   level/flow/level_steps.h       the steps the game supplies
//   level/level_module.h           "Game.LevelBased" for the module list, and the module's component types

#include "level/attempts/counters.h"
#include "level/configs/level_config.h"
#include "level/configs/level_configs.h"
#include "level/configs/random.h"
#include "level/flow/level_steps.h"
#include "level/level.h"
#include "level/level_module.h"
#include "level/loading/level_check.h"
#include "level/loading/level_parent.h"
#include "level/state/level_signals.h"
#include "level/state/level_state.h"
#include "level/windows/loop_windows.h"
