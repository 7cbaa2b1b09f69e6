/*
 * Decides once, at Start, whether the level's tip is shown, then runs it as one fade sequence. The
 * `tween` pointer is the view's whole state: set while a tip runs, empty otherwise.
 */
#include "game/tutorials/tutorial_view.h"

namespace Orvane::Splotter {

void TutorialView::Inject(Corvid::Localization::L10n& l10n, ILevelTutorialProvider& tutorials, IMixLessons& lessons,
                          SplotterConfig& config, Platform::TweenFactory& tweenFactory) {
    localization = &l10n;
    levelTutorialProvider = &tutorials;
    mixLessons = &lessons;
    splotterConfig = &config;
    tweens = &tweenFactory;
}

void TutorialView::Start() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<Platform::CanvasGroup>();
    if (!label) label = Owner().GetComponentInChildren<Platform::Text>(true);
    if (!canvasGroup || !label) return;
    canvasGroup->alpha = 0.0f;  // an authored tip never shows on a level without one
    std::string tipKey, mainColor;
    if (!levelTutorialProvider->HasTutorialOnCurrentLevel(tipKey)) return;
    // Has to ask the same two questions as TryShowMixingTutorial; if they differed, the tip could
    // appear twice or not at all.
    if (levelTutorialProvider->HasMixTutorialOnCurrentLevel(mainColor) && !mixLessons->WinningMixes(mainColor).empty()) return;
    Show(localization->Localize(tipKey));
}

void TutorialView::Show(const std::string& text) {
    Stop();
    canvasGroup->alpha = 0.0f;
    label->text = text;
    const auto& timing = splotterConfig->TutorialConfig;
    tween = tweens->Sequence();
    // The closing callback empties the pointer, so IsShowing() turns false by itself after the
    // fade-out.
    tween->Append(tweens->Fade(*canvasGroup, 1.0f, timing.ShowTime))
        ->AppendInterval(timing.TimeOnScreen)
        ->Append(tweens->Fade(*canvasGroup, 0.0f, timing.HideTime))
        ->AppendCallback([this] { tween.reset(); });
    tween->SetLink(Owner());
}

void TutorialView::Stop() {
    if (!tween) return;
    // Moved out before the kill, so `tween` is already empty if Kill sets anything off.
    auto running = std::move(tween);
    running->Kill();
}

void TutorialView::OnDestroy() { Stop(); }

}  // namespace Orvane::Splotter
