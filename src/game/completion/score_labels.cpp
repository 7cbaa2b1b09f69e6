/*
 * Shows scores as text: one label follows the run from Start until it is destroyed, the others
 * fill their authored format once. Inject has to come before Start, which uses the injected
 * pointers.
 */
#include "game/completion/score_labels.h"

#include <fmt/format.h>

#include <cstdlib>

#include "level/levels.h"
#include "platform/log.h"

namespace Orvane::Splotter {
namespace {

// A broken authored format is the text's fault: it is logged and the text is left as authored.
void FillFormat(Platform::Text* label, int value) {
    if (!label) return;
    try {
        // The result replaces the format itself, so a second call would find no {0} to fill.
        label->text = fmt::format(fmt::runtime(label->text), value);
    } catch (const fmt::format_error& e) {
        Platform::Log::Error(fmt::format("Score label text \"{0}\" is not a format: {1}", label->text, e.what()));
    }
}

}  // namespace

std::string FormatScore(int score) {
    // The sign is split off so that the padding counts digits only: -7 gives "-07". Widening first
    // lets the lowest int be negated without overflow.
    if (score < 0) return "-" + fmt::format("{:02d}", -static_cast<long long>(score));
    return fmt::format("{:02d}", score);
}

void ScoreLabel::Inject(IScoreProvider& score, Platform::SignalBus& bus) {
    scoreProvider = &score;
    signalBus = &bus;
}

void ScoreLabel::Start() {
    levelFailing = signalBus->Subscribe<Levels::LevelFailing>([this] { Owner().SetActive(false); });
    scoreChanged = scoreProvider->OnScoreChanged().Subscribe([this](int score) { Show(score); });
    // The event reports later changes only, so the starting value is shown here.
    Show(scoreProvider->CurrentScore());
}

void ScoreLabel::OnDestroy() {
    levelFailing.Disconnect();
    scoreChanged.Disconnect();
}

void ScoreLabel::Show(int score) {
    if (label) label->text = FormatScore(score);
}

void ScoreFormatLabel::Start() { FillFormat(label, Shown(*scoreProvider)); }

}  // namespace Orvane::Splotter
