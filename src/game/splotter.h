#pragma once
// The game as the program sees it: its config records, the records of the command line's players
// and of the lab, what a hit and a loss are, the content check, and the modules. Everything else
// (the rules of a hit and the ball-colour queue, pools and effects, cameras, completion and score,
// the tutorials, the players themselves, the solver's search) stays inside game/.
//
// Rules: every random draw of the game's logic comes from the one seeded IRandom (--seed), so a run
// is fixed by its seed and its taps; look-only randomness feeds nothing back. One ball flies at a
// time: the weapon is ready again only on the target's ElementsChanged. A level ends once: of two
// checks in one dispatch the first decides, and only while the level state is Started.
//
// This face pulls no other folder's header: what it only names is declared ahead.
//
//   game/config/splotter_config.h     SplotterConfig and its records (the "features", "score", … keys)
//   game/hits/hit_result.h            HitResult
//   game/hits/hit_report.h            SectorStruck, LossCause, ILevelLossReason
//   game/autoplay/play_records.h      AutoPlay, HumanPlay and what each player did
//   game/flow/level_start_choice.h    DirectLevelStart (`--level N`)
//   game/lab/lab_run.h                LabRun, ILabProbe
//   game/lab/level_solver.h           `--solve-levels`: SolveLevels, ILevelBench, SolverLimits
//   game/lab/run_record.h             `--record` / `--replay`: RunRecord
//   game/content/content_check.h      the game's authoring checks (`--validate-levels`)
//   game/game_modules.h               "Game.Splotter", "Game.Analytics", the sound settings, the components

#include "game/autoplay/play_records.h"
#include "game/config/splotter_config.h"
#include "game/content/content_check.h"
#include "game/flow/level_start_choice.h"
#include "game/game_modules.h"
#include "game/hits/hit_report.h"
#include "game/hits/hit_result.h"
#include "game/lab/lab_run.h"
#include "game/lab/level_solver.h"
#include "game/lab/run_record.h"
