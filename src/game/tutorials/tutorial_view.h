#pragma once
// The level tip: on a level with a tip and no colour-mix tutorial that opens (whose window shows the
// tip as its title instead; a mix tutorial with no mix that helps win the level stays shut), the tip's text fades in over ShowTime, stays TimeOnScreen and fades out over
// HideTime, all in seconds of the "tutorial" config. On any other level the view stays invisible.

#include "game/config/splotter_config.h"
#include "game/tutorials/level_tutorial_provider.h"
#include "game/tutorials/mix_lessons.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Orvane::Splotter {

class TutorialView final : public Platform::Component, public Platform::InjectedByMethod<TutorialView> {
public:
    Platform::CanvasGroup* canvasGroup = nullptr;  // authored, or the group on this object
    Platform::Text* label = nullptr;               // authored, or the first text below the view

    void Inject(Corvid::Localization::L10n& l10n, ILevelTutorialProvider& tutorials, IMixLessons& lessons, SplotterConfig& config,
                Platform::TweenFactory& tweens);

    bool IsShowing() const { return tween != nullptr; }  // a tip's sequence is running

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(const std::string& text);
    void Stop();

    Corvid::Localization::L10n* localization = nullptr;
    ILevelTutorialProvider* levelTutorialProvider = nullptr;
    IMixLessons* mixLessons = nullptr;
    SplotterConfig* splotterConfig = nullptr;
    Platform::TweenFactory* tweens = nullptr;
    Platform::SequencePtr tween;
};

}  // namespace Orvane::Splotter
