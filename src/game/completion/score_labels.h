#pragma once
// The score on screen: the in-level label that follows the run, and the two result-screen labels
// that show the best and the current score once, through their authored format text ("{0}").

#include <string>

#include "game/completion/score.h"
#include "platform/canvas.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

// At least two digits: 7 is "07", 123 is "123".
std::string FormatScore(int score);

// Shows the current score while the level is played; hides its own object when the level is lost.
class ScoreLabel final : public Platform::Component, public Platform::InjectedByMethod<ScoreLabel> {
public:
    Platform::Text* label = nullptr;  // authored

    void Inject(IScoreProvider& score, Platform::SignalBus& bus);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(int score);

    IScoreProvider* scoreProvider = nullptr;
    Platform::SignalBus* signalBus = nullptr;
    Platform::Connection levelFailing;
    Platform::Connection scoreChanged;
};

// The authored text used as a format, {0} filled with a score once, when the label starts.
class ScoreFormatLabel : public Platform::Component, public Platform::InjectedByMethod<ScoreFormatLabel> {
public:
    Platform::Text* label = nullptr;  // authored; its text is the format

    void Inject(IScoreProvider& score) { scoreProvider = &score; }

protected:
    void Start() override;
    virtual int Shown(const IScoreProvider& score) const = 0;

private:
    IScoreProvider* scoreProvider = nullptr;
};

class BestScoreLabel final : public ScoreFormatLabel {
protected:
    int Shown(const IScoreProvider& score) const override { return score.BestScore(); }
};

class CurrentScoreLabel final : public ScoreFormatLabel {
protected:
    int Shown(const IScoreProvider& score) const override { return score.CurrentScore(); }
};

}  // namespace Orvane::Splotter
