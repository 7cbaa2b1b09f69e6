/*
 * Shows the sentence for a miss as soon as a failed strike is signalled, and takes it down again
 * from two sides: a level start, or Update seeing the failed window open. Show and Hide change the
 * group's alpha and `showing` together, so the flag tells whether the sentence is visible.
 */
#include "game/explain/miss_explanation.h"

#include "game/explain/explain_texts.h"
#include "level/levels.h"

namespace Orvane::Splotter {

void MissExplanation::Inject(Corvid::Localization::L10n& l10n, Platform::SignalBus& bus, Corvid::Ui::UiBuilder& builder) {
    localization = &l10n;
    signalBus = &bus;
    windows = &builder;
}

void MissExplanation::Start() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<Platform::CanvasGroup>();
    if (!label) label = Owner().GetComponentInChildren<Platform::Text>(true);
    // Lacking either part, nothing is subscribed and `showing` stays false, which keeps Update
    // idle too.
    if (!canvasGroup || !label) return;
    Hide();
    struck = signalBus->Subscribe<SectorStruck>([this](const SectorStruck& s) {
        if (s.result == HitResult::Fail) Show(s);
    });
    started = signalBus->Subscribe<Levels::LevelStarted>([this] { Hide(); });
}

void MissExplanation::Show(const SectorStruck& s) {
    label->text = MissText(*localization, s.BulletColor, s.SectorColor);
    canvasGroup->alpha = 1.0f;
    showing = true;
}

void MissExplanation::Update() {
    if (!showing) return;
    // A failed window that exists but is still hidden does not count, so the sentence stays until
    // that window can be seen.
    for (auto* window : windows->CurrentWindows())
        if (Levels::LoopWindowOf(*window) == Levels::LoopWindow::Failed && !window->IsHidden) return Hide();
}

void MissExplanation::Hide() {
    canvasGroup->alpha = 0.0f;
    showing = false;
}

void MissExplanation::OnDestroy() {
    struck.Disconnect();
    started.Disconnect();
}

}  // namespace Orvane::Splotter
