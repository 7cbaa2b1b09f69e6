#pragma once
// The colour-mix tutorial: a window opened at the start of a level that introduces a mixing colour.
// Each mix view shows one mix of that colour that helps win the level (IMixLessons) as
// "main + other = result" in the tutorial pictures;
// views beyond them are hidden, their authored content kept. The level's tip, if it has
// one, is the window's title. Its button closes it; the level goes on once it has closed.

#include <memory>
#include <string>
#include <vector>

#include "game/hits/hits.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/tutorials/level_tutorial_provider.h"
#include "game/tutorials/mix_lessons.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

struct MixTutorialOption final : Corvid::Ui::IWindowOptions {
    MixTutorialOption() = default;
    explicit MixTutorialOption(std::string color) : mainColor(std::move(color)) {}

    std::string mainColor;  // colour id
};

// Puts a tutorial picture on an image: its PNG, or the canvas's own shape in its tint.
void ApplyTutorialImage(const TutorialImage& picture, Platform::Image& image);

class MixView final : public Platform::Component, public Platform::InjectedByMethod<MixView> {
public:
    Platform::Image* firstColor = nullptr;   // authored
    Platform::Image* secondColor = nullptr;  // authored
    Platform::Image* resultColor = nullptr;  // authored

    void Inject(TutorialSettings& settings) { tutorialSettings = &settings; }

    // The three pictures of one mix. A colour the tutorial settings have no picture for is an
    // error of that asset: logged, and that image keeps its authored look.
    void Show(const std::string& first, const std::string& second, const std::string& result);

private:
    void ShowOne(Platform::Image* image, const std::string& color);

    TutorialSettings* tutorialSettings = nullptr;
};

class MixTutorialWindow final : public Corvid::Ui::Window<MixTutorialOption>, public Platform::InjectedByMethod<MixTutorialWindow> {
public:
    std::vector<MixView*> mixViews;            // authored, in display order
    Platform::Text* tutorialText = nullptr;    // authored: the level's tip as the title
    Platform::Button* closeButton = nullptr;   // authored: its click closes the window

    void Inject(Corvid::Localization::L10n& l10n, IMixLessons& lessons, ILevelTutorialProvider& tutorials);

protected:
    void Awake() override;
    void Prepare() override;

private:
    Corvid::Localization::L10n* localization = nullptr;
    IMixLessons* mixLessons = nullptr;
    ILevelTutorialProvider* levelTutorialProvider = nullptr;
    bool isClosing = false;
    Platform::Connection click;
};

}  // namespace Orvane::Splotter
