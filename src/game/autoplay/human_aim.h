#pragma once
// How a person chooses the moment of a tap, given what they see: the sectors coming to the bottom,
// what they expect the front ball to do to each (they know the rules: a ball clears its own colour,
// "any" clears everything, an empty sector takes any paint, a raised sector is pushed back, some
// colours mix, the overlapping colour whitens what it meets) and how fast they think the disc turns. Pure: no game state, so it can be shown wrong.
//
// A tap is planned at least a reaction time ahead and lands within a timing error either side of
// the plan; the ball then flies for a while. A good moment is one where every landing within the
// error meets a sector of the kind wanted; the tap goes at once when that holds already, else it aims
// towards the middle of the first such stretch, not its edge. The kind wanted is the best one in view: a clear before a push,
// a push before paint or a mix; a mix only when nothing else leads on.

#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/disc_watch.h"
#include "game/autoplay/play_records.h"
#include "game/hits/hits.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

const char* ShotKindName(ShotKind kind);

// The rules as a person who has played the tutorials knows them, read from the palette, the mixing
// table and the level's switches; the random colour an "any" ball paints is not guessed at.
class ShotJudge {
public:
    ShotJudge(IPaletteProvider& palette, IMixingProvider& mixes, IFeatureProvider& features, Levels::ILevelProvider& levels)
        : palette(palette), mixes(mixes), features(features), levels(levels) {}

    ShotKind Judge(const std::string& ball, const HitElement& sector) const;
    // The kinds worth waiting for, best first: a discolour level wants no empty sector painted again.
    std::vector<ShotKind> Preference() const;

private:
    IPaletteProvider& palette;
    IMixingProvider& mixes;
    IFeatureProvider& features;
    Levels::ILevelProvider& levels;
};

struct JudgedSector {
    float from = 0.0f;  // degrees along the turn, as in SeenSector
    float to = 0.0f;
    ShotKind kind = ShotKind::Miss;
};

struct AimSituation {
    std::vector<JudgedSector> view;   // the bottom sector first, then those coming
    float speed = 0.0f;               // degrees per second the disc is thought to turn along the view (>= 0)
    float acceleration = 0.0f;        // and how that speed is thought to change, degrees per second squared
    float flight = 0.0f;              // seconds from a tap to the ball's arrival
    float earliest = 0.0f;            // the first tap delay allowed (reaction, tap rate), seconds from now
    float horizon = 2.0f;             // how much later a tap is considered
    float timingError = 0.08f;        // a tap lands up to this much early or late
    float step = 1.0f / 60.0f;        // the delays looked at are this far apart
    float centreReach = 0.2f;         // a coming sector's middle is aimed at, at most this long after its edge
    std::vector<ShotKind> preference;  // kinds worth waiting for, best first
};

struct Aim {
    float delay = 0.0f;              // seconds from now to tap
    ShotKind kind = ShotKind::Miss;  // what the ball is expected to do if the tap lands on time
};

// The kind the tap is after: the first of the preference that stands in view; none when none does.
std::optional<ShotKind> WantedKind(const AimSituation& situation);
// A good moment for the wanted kind, or none.
std::optional<Aim> GoodMoment(const AimSituation& situation);
// Out of patience: the tap whose landings meet the fewest misses, the better kind on a tie, the earliest after that.
Aim BestLooking(const AimSituation& situation);
// What the ball meets if it arrives `seconds` after now; a miss beyond the view.
ShotKind KindAt(const AimSituation& situation, float seconds);
// Degrees along the view the disc is expected to turn in `seconds`: a slowing disc is expected to
// come to rest, not to turn back (nobody foresees a reversal before it shows).
float Travelled(const AimSituation& situation, float seconds);

}  // namespace Orvane::Splotter
