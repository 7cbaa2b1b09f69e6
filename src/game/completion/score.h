#pragma once
// The run score: points per resolved hit add up across won levels and restarts; a lost level banks
// the run into the best score and starts a new run. Both numbers live in the save.

#include <functional>

#include "core/core.h"
#include "game/config/splotter_config.h"
#include "platform/di.h"
#include "platform/util.h"
#include "saves/saves.h"

namespace Orvane::Splotter {

class IScoreProvider {
public:
    virtual ~IScoreProvider() = default;

    virtual Platform::Sink<int> OnScoreChanged() = 0;  // the current score after every scored hit
    virtual int LevelScore() const = 0;    // points in the level being played
    virtual int CurrentScore() const = 0;  // points of the current run
    virtual int BestScore() const = 0;     // the best banked run, or the current one when higher
    // Banks the current run into the best score and starts a new run.
    virtual void ResetScore() = 0;
};

struct ScoreSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "Score";
    static constexpr const char* FormerSaveName = "ScoreSave";  // what earlier builds wrote
    int BestScore = 0;     // the best banked run
    int CurrentScore = 0;  // the run in progress
};
CORVID_SAVE_FIELDS(ScoreSave, BestScore, CurrentScore)
// Sums of scores saturate at ±MaxScore; the best banked run is never below 0.
inline constexpr int MaxScore = 2'000'000'000;
inline void CheckSave(ScoreSave& save) {
    Corvid::Saves::ClampSaved("Score.BestScore", save.BestScore, 0, MaxScore);
    Corvid::Saves::ClampSaved("Score.CurrentScore", save.CurrentScore, -MaxScore, MaxScore);
}

class ScoreProvider final : public IScoreProvider, public Corvid::Saves::SaveableComponent<ScoreSave> {
public:
    ScoreProvider(Corvid::Saves::SaveableDependencies& saves, const SplotterConfig& config, Platform::SignalBus& signalBus)
        : SaveableComponent(saves), config(config), signalBus(signalBus) {}

    Platform::Sink<int> OnScoreChanged() override { return onScoreChanged; }
    int LevelScore() const override { return levelScore; }
    int CurrentScore() const override { return currentScore; }
    int BestScore() const override { return std::max(bestStoredScore, currentScore); }
    void ResetScore() override;

    ScoreSave Serialize() override;
    void Deserialize(const ScoreSave& save, Corvid::Saves::SaveTime lastSaveTime) override;

protected:
    // After the save registration: a new level starts at 0; every hit adds its points.
    void OnInitialize() override;

private:
    void AddScore(HitResult result);
    void AddPoints(int points);

    const SplotterConfig& config;
    Platform::SignalBus& signalBus;
    int levelScore = 0;
    int currentScore = 0;
    int bestStoredScore = 0;
    Platform::Connection levelStarted;
    Platform::Connection hitProcessed;
    Platform::Connection bonusBall;
    Platform::Event<int> onScoreChanged;
};

// The flow's step on a lost level: bank the run.
class ResetScoreCommand final : public Corvid::Command {
public:
    explicit ResetScoreCommand(IScoreProvider& score) : score(score) {}

protected:
    Platform::Task<> Execute() override;

private:
    IScoreProvider& score;
};

}  // namespace Orvane::Splotter
