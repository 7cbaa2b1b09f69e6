#pragma once
// Level completion and score: the checker that ends a level by its completion mode, the run score
// with its save and labels, and the colour indicators of the next balls.
//
//   ElementsChanged / ColorsQueueEnded -> LevelCompletionChecker (IDeadEndProbe) -> LevelCompleting | LevelFailing
//   disc gone on a use-every-ball level -> BonusBallsRun -> BonusBallSpent -> ScoreProvider, BonusLabel
//   HitProcessed -> ScoreProvider (ScoreSave) -> ScoreLabel; LevelFailing -> ResetScoreCommand
//   ActiveColorsSetup / ActiveColorsChanged -> BulletsIndicatorContainer -> BulletsIndicatorsSpawner

#include "game/completion/bonus_balls.h"
#include "game/completion/bullet_indicators.h"
#include "game/completion/completion_checker.h"
#include "game/completion/dead_end.h"
#include "game/completion/score.h"
#include "game/completion/score_labels.h"
