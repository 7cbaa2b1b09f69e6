#pragma once
// Whether a level being played can still be won. The judge is sound, not complete: it names a dead
// end only when no order of the balls still to come can win, and says "not dead" whenever unsure.
//
// Two proofs, each a lower bound on what winning takes:
//  - every sector still to clear needs one last ball of its own that clears it, from some colour the
//    sector could still be turned into (mixes, paint-over, discolouring), so the sectors must be
//    matched one to one with such balls;
//  - every such sector takes at least one ball, a raised one two (the push, then the clear).
// Neither holds when the queue is topped up from the disc's colours: such levels are never dead.

#include <optional>
#include <string>
#include <vector>

#include "game/hits/bullets_colors.h"
#include "game/hits/feature_provider.h"
#include "game/level_view/level_view.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "level/levels.h"

namespace Orvane::Splotter {

// A level being played, as the judge needs it.
struct PlayState {
    struct Sector {
        std::string color;
        bool raised = false;
    };
    std::vector<Sector> sectors;     // in play
    std::vector<std::string> balls;  // loaded, then waiting
    Levels::LevelCompletionMode mode = Levels::LevelCompletionMode::DestroyAllSectors;
    bool mixesAllowed = false;       // unlocked on this level and not locked by it
    bool ballsGenerated = false;     // the queue is topped up from the disc
};

struct DeadEnd {
    std::string SectorColor;  // a colour the balls left cannot clear; "" when only their number is short
};

class DeadEndJudge {
public:
    DeadEndJudge(IPaletteProvider& paletteProvider, IMixingProvider& mixingProvider)
        : paletteProvider(paletteProvider), mixingProvider(mixingProvider) {}

    std::optional<DeadEnd> Judge(const PlayState& state) const;

private:
    // For one sector: which balls could be its last, clearing one; none: any ball might.
    std::optional<std::vector<bool>> ClearingBalls(const PlayState& state, const PlayState::Sector& sector) const;

    IPaletteProvider& paletteProvider;
    IMixingProvider& mixingProvider;
};

// What the completion checker asks after every settled hit.
class IDeadEndProbe {
public:
    virtual ~IDeadEndProbe() = default;
    virtual std::optional<DeadEnd> Probe() = 0;
};

// Reads the current level, its disc and its queue for the judge. While a pushed sector still waits
// for its new colour, it is unsure, so not dead.
class DeadEndProbe final : public IDeadEndProbe {
public:
    DeadEndProbe(ILevelViewProvider& levelViewProvider, Levels::ILevelProvider& levelProvider,
                 IBulletsColorProvider& bulletsColorProvider, IFeatureProvider& featureProvider, DeadEndJudge& judge)
        : levelViewProvider(levelViewProvider), levelProvider(levelProvider), bulletsColorProvider(bulletsColorProvider),
          featureProvider(featureProvider), judge(judge) {}

    std::optional<DeadEnd> Probe() override;

private:
    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    IBulletsColorProvider& bulletsColorProvider;
    IFeatureProvider& featureProvider;
    DeadEndJudge& judge;
};

}  // namespace Orvane::Splotter
