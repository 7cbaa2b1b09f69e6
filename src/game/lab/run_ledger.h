#pragma once
// The list of levels played in a run that has no bot to keep it (a replay): each level that ends,
// with its points, one frame after its end (when the hit that ended it has been scored), and the
// saved level and scores as they stand, in the same record the bot keeps, so both runs print the
// same summary.

#include "game/autoplay/auto_player.h"
#include "game/completion/score.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter::Lab {

class RunLedger final : public Platform::IInitializable, public Platform::ITickable {
public:
    RunLedger(AutoPlayRecord& record, Levels::ILevelStateProvider& states, Levels::ILevelProvider& levels, IScoreProvider& scores)
        : record(record), states(states), levels(levels), scores(scores) {}

    void Initialize() override;
    void Tick() override;

private:
    AutoPlayRecord& record;
    Levels::ILevelStateProvider& states;
    Levels::ILevelProvider& levels;
    IScoreProvider& scores;
    int playing = 0;              // the number of the level in play
    std::optional<bool> ended;    // the level just ended: won; its points are read a frame later
    Platform::Connection stateChanges;
};

}  // namespace Orvane::Splotter::Lab
