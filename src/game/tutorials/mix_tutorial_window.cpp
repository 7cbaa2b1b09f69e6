#include "game/tutorials/mix_tutorial_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Splotter {

void ApplyTutorialImage(const TutorialImage& picture, Platform::Image& image) {
    image.sprite = picture.image;
    image.color = picture.tint;
    // Wider than any half side, so the renderer clamps it to a full circle.
    image.cornerRadius = picture.round && picture.image.empty() ? 1.0e6f : 0.0f;
}

void MixView::Show(const std::string& first, const std::string& second, const std::string& result) {
    ShowOne(firstColor, first);
    ShowOne(secondColor, second);
    ShowOne(resultColor, result);
}

void MixView::ShowOne(Platform::Image* image, const std::string& color) {
    if (!image) return;
    // Each image has its own try, so one colour without a picture doesn't keep the other two from
    // being set.
    try {
        ApplyTutorialImage(tutorialSettings->GetSpriteFor(color), *image);
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("MixView {0}: {1}", Owner().Name(), e.what()));
    }
}

void MixTutorialWindow::Inject(Corvid::Localization::L10n& l10n, IMixLessons& lessons, ILevelTutorialProvider& tutorials) {
    localization = &l10n;
    mixLessons = &lessons;
    levelTutorialProvider = &tutorials;
}

void MixTutorialWindow::Awake() {
    Window::Awake();
    if (!closeButton) return;
    click = closeButton->OnClick().Subscribe([this] {
        if (isClosing) return;  // a second press during the exit animation closes nothing more
        isClosing = true;
        Close();
    });
}

void MixTutorialWindow::Prepare() {
    const std::string& mainColor = Options->mainColor;
    const auto mixes = mixLessons->WinningMixes(mainColor);
    const size_t shown = std::min(mixes.size(), mixViews.size());
    // A row with no mix to teach would show its authored grey balls as if they were a lesson.
    for (size_t i = shown; i < mixViews.size(); ++i)
        if (mixViews[i]) mixViews[i]->Owner().SetActive(false);
    for (size_t i = 0; i < shown; ++i) {
        if (mixViews[i]) mixViews[i]->Owner().SetActive(true);
        const auto& mix = mixes[i];
        const std::string& other = mix.firstColor == mainColor ? mix.secondColor : mix.firstColor;
        if (mixViews[i]) mixViews[i]->Show(mainColor, other, mix.result);
    }
    if (!tutorialText) return;
    std::string tipKey;
    const bool hasTip = levelTutorialProvider->HasTutorialOnCurrentLevel(tipKey);
    tutorialText->Owner().SetActive(hasTip);
    if (hasTip) tutorialText->text = localization->Localize(tipKey);
}

}  // namespace Orvane::Splotter
