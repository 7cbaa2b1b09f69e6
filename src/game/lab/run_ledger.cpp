/*
 * Notes how a level ended when its state changes, then on a tick adds it to the shared record and
 * refreshes the totals.
 */
#include "game/lab/run_ledger.h"

namespace Orvane::Splotter::Lab {

using Levels::LevelState;

void RunLedger::Initialize() {
    stateChanges = states.OnStateChanged().Subscribe([this](LevelState, LevelState to) {
        if (to == LevelState::Started) playing = levels.CurrentLevelNumber();
        // Other states leave `ended` alone, so a result waits until Tick has listed it.
        if (to == LevelState::Completing || to == LevelState::Failing) ended = to == LevelState::Completing;
    });
}

void RunLedger::Tick() {
    if (ended) {
        record.levels.push_back({playing, *ended, scores.LevelScore(), scores.CurrentScore()});
        ended.reset();
    }
    record.currentLevel = levels.CurrentLevelNumber();
    record.runScore = scores.CurrentScore();
    record.bestScore = scores.BestScore();
}

}  // namespace Orvane::Splotter::Lab
