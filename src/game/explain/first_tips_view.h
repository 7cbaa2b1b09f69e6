#pragma once
// The first-time tips at the top of the game window: once the level is in play (its weapon loaded,
// no tutorial window open, the level's own tip gone) the mechanics its content introduces are
// shown one after the other, each fading in, staying `timeOnScreen` seconds and fading out; a tap
// moves on to the next and still goes to the game. A tip is stored as seen ("first_tip_…") the
// moment it shows, so it never comes back, not even after a relaunch.

#include <deque>
#include <memory>

#include "game/explain/level_content.h"
#include "game/tutorials/tutorial_view.h"
#include "input/input.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class FirstTipsView final : public Platform::Component, public Platform::InjectedByMethod<FirstTipsView> {
public:
    Platform::CanvasGroup* canvasGroup = nullptr;  // authored, or the group on this object
    Platform::Text* label = nullptr;               // authored, or the first text below
    TutorialView* levelTip = nullptr;              // authored, or the one in the same window: waited for
    float fadeTime = 0.25f;                        // seconds in and out
    float timeOnScreen = 3.5f;                     // seconds fully shown
    int maxWaitFrames = 120;                       // frames to wait for the weapon before reading without it

    struct Services {
        Corvid::Localization::L10n& l10n;
        ILevelViewProvider& views;
        Levels::ILevelProvider& levels;
        IFeatureProvider& features;
        IPaletteProvider& palette;
        IMixingProvider& mixing;
        DivisionSettings& divisions;
        Platform::PreferenceStore& store;
        Orvane::Input::IInputProvider& input;
        Corvid::Ui::UiBuilder& windows;
        Platform::TweenFactory& tweens;
    };
    void Inject(Corvid::Localization::L10n& l10n, ILevelViewProvider& views, Levels::ILevelProvider& levels, IFeatureProvider& features,
                IPaletteProvider& palette, IMixingProvider& mixing, DivisionSettings& divisions, Platform::PreferenceStore& store,
                Orvane::Input::IInputProvider& input, Corvid::Ui::UiBuilder& windows, Platform::TweenFactory& tweens);

    static std::string StoredKey(const FirstTip& tip) { return "seen_" + tip.key; }

    bool IsShowing() const { return showing.has_value(); }
    const std::optional<FirstTip>& Showing() const { return showing; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool ReadyToRead() const;
    bool Blocked() const;  // a tutorial window or the level's tip is on screen
    void ShowNext();
    void Skip();

    std::optional<Services> services;
    bool read = false;
    int waited = 0;
    std::deque<FirstTip> queue;
    std::optional<FirstTip> showing;
    Platform::SequencePtr tween;
    Platform::Connection tap;
};

}  // namespace Orvane::Splotter
