#pragma once
// `--solve-levels`: proves levels winnable by playing them with the real game, tap timing by tap
// timing. Nothing of the rules is modelled here: every shot the search counts is a tap fed through
// the same pointer path as a finger into a copy of the running game, and a level is won when the
// game's own level state says Completing.
//
// The search, for one level in its own process: boot with `--level N` headless until the level is
// Started and a tap fires a ball (a decision point). There, a scout copy steps one turn of the disc
// and notes, frame by frame, which sector a ball arriving then would strike and what the rule book
// would make of it; tap frames whose balls arrive on the same outcome are one choice. A shooter
// copy taps at the middle of each choice's longest run of frames (clears before repaints and
// pushes, a certain miss never), depth first; one that reaches the next decision point searches on
// from there. Decision points with the same sectors and balls share one verdict (a table in memory the
// copies share), so a level is settled in a few hundred shots. Two approximations are made and
// named: frames of one choice are taken to lead to the same game (they differ only in the disc's
// turn and the clock), and waiting longer than one turn offers nothing the turn did not. Once a
// win is found, every frame of the first turn is tried as the first tap, searching on from where
// each leads, for the count of first-tap frames that win.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "game/lab/lab_run.h"

namespace Orvane::Splotter::Lab {

// One level booted in this process and stepped by the solver.
class ILevelBench {
public:
    virtual ~ILevelBench() = default;
    virtual void Step() = 0;           // one fixed step
    virtual long Frame() const = 0;    // steps so far
    virtual ILabProbe* Probe() = 0;    // none until the container made it
};
using BenchBoot = std::function<std::unique_ptr<ILevelBench>(int level)>;

struct SolverLimits {
    unsigned sideBySide = 2;       // levels solved at once, one process each
    int turnFramesCap = 600;       // the window of tap frames: one turn of the disc, at most this
    long shotBudget = 20000;       // shots per level before the search gives up undecided
    long countShotBudget = 1000;   // shots per first-tap frame, searching on from where it leads
    int tapsCap = 100;             // a line of play longer than this is left undecided: every tap
                                   // nests one more live copy, and a level that never ends would
                                   // otherwise fork until the machine runs out of memory
    int waitFrames = 1800;         // a shot that neither ends the level nor readies a ball by then: lost
    int bootFrames = 3000;         // to reach the level's first decision point
};

// Prints one line per level; 0 when every level is winnable, 1 otherwise.
int SolveLevels(std::optional<int> only, const BenchBoot& boot, const SolverLimits& limits, std::FILE* out);

}  // namespace Orvane::Splotter::Lab
