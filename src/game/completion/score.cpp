#include "game/completion/score.h"

#include <algorithm>

#include "game/signals.h"
#include "level/levels.h"

namespace Orvane::Splotter {

void ScoreProvider::OnInitialize() {
    levelStarted = signalBus.Subscribe<Levels::LevelStarted>([this] { levelScore = 0; });
    hitProcessed = signalBus.Subscribe<HitProcessed>([this](const HitProcessed& hit) { AddScore(hit.result); });
    bonusBall = signalBus.Subscribe<BonusBallSpent>([this](const BonusBallSpent& ball) { AddPoints(ball.Points); });
}

// No save of its own: the run is written with the next save (a won level's, at the latest).
void ScoreProvider::AddScore(HitResult result) {
    const auto& table = config.ScoreConfig.ScorePerHit;
    const auto it = table.find(result);
    AddPoints(it == table.end() ? 0 : it->second);
}

void ScoreProvider::AddPoints(int points) {
    // Points come from the config and the run from the save: the sums hold within ±MaxScore.
    levelScore = Platform::SaturatingAdd(levelScore, points, -MaxScore, MaxScore);
    currentScore = Platform::SaturatingAdd(currentScore, points, -MaxScore, MaxScore);
    onScoreChanged.Invoke(currentScore);
}

void ScoreProvider::ResetScore() {
    // With a best of 120, a run of 90 leaves 120 and a run of 150 makes it 150.
    bestStoredScore = std::max(bestStoredScore, currentScore);
    currentScore = 0;
    ScheduleSave();
}

ScoreSave ScoreProvider::Serialize() {
    ScoreSave save;
    save.BestScore = bestStoredScore;
    save.CurrentScore = currentScore;
    return save;
}

void ScoreProvider::Deserialize(const ScoreSave& save, Corvid::Saves::SaveTime) {
    bestStoredScore = save.BestScore;
    currentScore = save.CurrentScore;
}

Platform::Task<> ResetScoreCommand::Execute() {
    score.ResetScore();
    co_return;
}

}  // namespace Orvane::Splotter
