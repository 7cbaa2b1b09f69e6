/*
 * Works out which first-time tips the current level calls for and plays them one at a time on a
 * single label. Update waits until the content can be read, fills the queue once, and from then on
 * starts the next tip whenever none is showing and nothing blocks it. A tip ends through its
 * sequence's last callback or through Skip; both clear `showing`, which is what lets Update move
 * on. Inject has to come before Start, because the other methods reach everything through
 * `services`.
 */
#include "game/explain/first_tips_view.h"

#include "game/explain/explain_texts.h"
#include "game/tutorials/mix_tutorial_window.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

void FirstTipsView::Inject(Corvid::Localization::L10n& l10n, ILevelViewProvider& views, Levels::ILevelProvider& levels,
                           IFeatureProvider& features, IPaletteProvider& palette, IMixingProvider& mixing, DivisionSettings& divisions,
                           Platform::PreferenceStore& store, Orvane::Input::IInputProvider& input, Corvid::Ui::UiBuilder& windows,
                           Platform::TweenFactory& tweens) {
    // Services is made of references, so it cannot exist before injection; the optional bridges
    // that gap, and every object passed in has to outlive this view.
    services.emplace(Services{l10n, views, levels, features, palette, mixing, divisions, store, input, windows, tweens});
}

void FirstTipsView::Start() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<Platform::CanvasGroup>();
    if (!label) label = Owner().GetComponentInChildren<Platform::Text>(true);
    // The level's tip sits somewhere in the same window: the nearest ancestor that holds one.
    for (auto* above = Owner().Parent(); above && !levelTip; above = above->Parent())
        levelTip = above->GetComponentInChildren<TutorialView>(true);
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    tap = services->input.OnTap().Subscribe([this](glm::vec2) { Skip(); });
}

bool FirstTipsView::ReadyToRead() const {
    auto* view = services->views.Level();
    if (!view) return false;
    auto* weapon = view->LevelWeaponData.Weapon;
    // After maxWaitFrames updates the level is read even without loaded balls. The damages are
    // then empty, so no divide tip can come out of it. A missing view is not covered by this limit
    // and keeps the wait going.
    return (weapon && weapon->weaponAmmo && !weapon->weaponAmmo->Bullets().empty()) || waited >= maxWaitFrames;
}

bool FirstTipsView::Blocked() const {
    if (levelTip && levelTip->IsShowing()) return true;
    for (auto* window : services->windows.CurrentWindows())
        if (dynamic_cast<MixTutorialWindow*>(window)) return true;
    return false;
}

void FirstTipsView::Update() {
    if (!canvasGroup || !label) return;
    if (!read) {
        // The window's other parts (the level's tip) start in the frame this one does, some after
        // it: read a frame later, when every one of them has decided whether it shows.
        if (++waited < 2 || !ReadyToRead()) return;
        // Set before the checks below, so the content is read at most once: a level without a
        // config leaves the queue empty rather than being tried again each frame.
        read = true;
        const auto& level = services->levels.CurrentLevel();
        auto* view = services->views.Level();
        if (!level || !level->Config || !view) return;
        const auto content = ReadLevelContent(*view, *level->Config, services->features);
        for (auto& tip : TipsForContent(content, services->palette, services->mixing, services->divisions))
            if (!Corvid::Utils::LocalStoredValue<bool>(services->store, StoredKey(tip), false).Value()) queue.push_back(std::move(tip));
    }
    // Blocking only delays the start of a tip; one already on screen plays on.
    if (!showing && !queue.empty() && !Blocked()) ShowNext();
}

void FirstTipsView::ShowNext() {
    showing = std::move(queue.front());
    queue.pop_front();
    Corvid::Utils::LocalStoredValue<bool>(services->store, StoredKey(*showing), false).SetValue(true);
    Corvid::Localization::LocalizeArgs args;
    for (const auto& color : showing->colors) args.emplace_back(ColourName(services->l10n, color));
    label->text = CapitaliseFirst(services->l10n.Localize(showing->key, args));
    canvasGroup->alpha = 0.0f;
    // With the default times a tip takes 0.25 + 3.5 + 0.25 = 4 seconds. The closing callback drops
    // the sequence as well as `showing`, so a later tap or OnDestroy finds nothing to kill.
    tween = services->tweens.Sequence();
    tween->Append(services->tweens.Fade(*canvasGroup, 1.0f, fadeTime))
        ->AppendInterval(timeOnScreen)
        ->Append(services->tweens.Fade(*canvasGroup, 0.0f, fadeTime))
        ->AppendCallback([this] {
            tween.reset();
            showing.reset();
        });
    tween->SetLink(Owner());
}

void FirstTipsView::Skip() {
    if (!showing) return;
    // Cutting the sequence short means doing its remaining work here: hiding the group and
    // clearing `showing`. The next tip is left to Update, so it still respects Blocked.
    if (auto running = std::move(tween)) running->Kill();
    canvasGroup->alpha = 0.0f;
    showing.reset();
}

void FirstTipsView::OnDestroy() {
    tap.Disconnect();
    if (auto running = std::move(tween)) running->Kill();
}

}  // namespace Orvane::Splotter
