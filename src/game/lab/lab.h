#pragma once
// The lab: runs of the game that are repeated or searched rather than played.
//
//   LabRun, ILabProbe            what a run asks of the lab; the solver's read-only view of the game
//   RunExtras, ChooseExtras      the bot, the model player, the ledger and the probe, made as the run asks
//   RunLedger                    the levels a run without the bot played, for its summary
//   RunRecord                    `--record` / `--replay`: the seed, the choices and every pointer event
//   SolveLevels, ILevelBench     `--solve-levels`: every level proved winnable (or not) with the real game

#include "game/lab/lab_probe.h"
#include "game/lab/level_solver.h"
#include "game/lab/run_ledger.h"
#include "game/lab/run_extras.h"
#include "game/lab/run_record.h"
