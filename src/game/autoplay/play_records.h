#pragma once
// The records of the two players the program can put in a person's place: what the command line
// chose (`--autoplay`, `--levels`, `--playtest`) and what each one did, kept outside the container
// so the program can report it after the run. The players themselves are auto_player.h and
// human_player.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/hits/hit_result.h"

namespace Orvane::Splotter {

// The command line's choice, bound by the program's assembly.
struct AutoPlay {
    bool enabled = false;
    std::optional<int> levels;  // quit once this many levels have ended; none: play on
    unsigned seed = 20261224u;  // its haste is drawn from this (the run's `--seed`)
};

struct AutoPlayedLevel {
    int number = 0;
    bool won = false;
    int levelScore = 0;  // points of this level
    int runScore = 0;    // points of the run when it ended
};

// What the bot did.
struct AutoPlayRecord {
    std::vector<AutoPlayedLevel> levels;
    int currentLevel = 0;  // the current (saved) level number when the bot last looked; 0: unknown
    int runScore = 0;      // the points of the run then
    int bestScore = 0;
};

// The command line's choice, bound by the program's assembly.
struct HumanPlay {
    bool enabled = false;
    std::uint64_t seed = 1;  // the timing errors
};

// What a person expects a ball to do to a sector, worst first.
enum class ShotKind : int { Miss = 0, Mix, Paint, Push, Clear };

// One tap of the model in the current level; times in seconds since the level started.
struct HumanTap {
    double intended = 0.0;  // when it meant to tap
    double pressed = 0.0;   // when the finger went down
    ShotKind expected = ShotKind::Miss;  // what it expected the ball to do
};

// What the model saw of the current level.
struct HumanPlayRecord {
    static constexpr std::size_t MaxLoggedTaps = 512;  // a level's taps beyond these are counted, not logged

    int level = 0;               // the level number started last
    bool started = false;
    std::optional<bool> won;     // set when the level ends
    double seconds = 0.0;        // from the start to the end (or until now)
    int taps = 0;                // taps on the play field
    std::optional<HitResult> lastHit;  // the last hit the game processed
    std::vector<HumanTap> tapLog;
};

}  // namespace Orvane::Splotter
