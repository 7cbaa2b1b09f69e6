#include "game/autoplay/auto_player.h"

#include <algorithm>

#include "game/signals.h"

namespace Orvane::Splotter {

using Levels::LevelState;

AutoPlayer::AutoPlayer(const AutoPlay& options, AutoPlayRecord& record, Platform::Application& app, const Platform::FrameTime& time,
                       Platform::SignalBus& bus, Levels::ILevelStateProvider& states, Levels::ILevelProvider& levels,
                       ILevelViewProvider& views, BulletsColorProvider& queue, IHitResolver& rules,
                       Corvid::Ui::UiBuilder& windows)
    : options(options),
      record(record),
      app(app),
      time(time),
      bus(bus),
      states(states),
      levels(levels),
      views(views),
      queue(queue),
      forecast(views, queue, rules),
      finger(windows),
      random(options.seed) {}

void AutoPlayer::Initialize() {
    hits = bus.Subscribe<HitProcessed>([this](const HitProcessed&) { settling = SettleSeconds; });
}

void AutoPlayer::Tick() {
    const float delta = time.deltaTime;
    forecast.Observe(delta);
    // The levels that ended are listed in `record` by the run's ledger, which ticks first.

    if (finger.Lift()) return;
    bool result = false;
    if (auto* button = finger.WindowButton(result)) {
        if (result && options.levels && int(record.levels.size()) >= *options.levels) {
            // Once the window has opened: the run's last frame shows the result as the player sees
            // it, not half faded in.
            if (Finger::WindowOpen(*button)) app.Quit();
            return;
        }
        finger.PressWhenReachable(*button);
        return;
    }
    finger.WindowGone();
    if (states.CurrentState() == LevelState::Started) Play();
}

void AutoPlayer::Play() {
    const float delta = time.deltaTime;
    settling = std::max(0.0f, settling - delta);
    const bool ready = forecast.CanFire();
    if (ready && !wasReady) {
        // A new ball in front: decide once whether it goes in haste.
        hasty = std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < HasteChance;
        waited = 0.0f;
    }
    wasReady = ready;
    if (!ready || settling > 0.0f) return;
    // A tap is pressed this frame and released the next; the game sees the release a frame later.
    const float tapDelay = 2.0f * delta;
    const bool clearing = Clearing();
    bool fire = hasty || forecast.Bare() || waited >= GiveUp;
    if (!fire && clearing && OnlyAPushLeft()) {
        // A ball with no sector of its colour to clear is best spent pushing a raised one back (it
        // takes a neighbour's colour), rather than a ball that the disc's own colours still need.
        fire = forecast.Sure({HitResult::Push}, tapDelay);
    } else if (!fire && clearing && !CanClearAny()) {
        // A ball that clears nothing on the disc is a mix or a paint waiting to happen (yellow on blue
        // makes the green the next balls clear); holding it for a clear only ends in a blind shot.
        fire = forecast.SureOfAChange(tapDelay);
    } else if (!fire) {
        fire = clearing ? forecast.Sure({HitResult::Destroy, HitResult::Divide}, tapDelay)
                        : forecast.Sure({HitResult::Destroy, HitResult::Divide, HitResult::Push, HitResult::Mix}, tapDelay);
    }
    if (!fire && waited >= Patience) {
        // Tired of waiting for the best shot: any that looks good right now will do.
        const HitResult now = forecast.Outlook(tapDelay);
        fire = now != HitResult::Fail && (now != HitResult::Mix || !clearing);
    }
    if (!fire) {
        waited += delta;
        return;
    }
    waited = 0.0f;
    hasty = false;
    finger.TapPlayField();
}

bool AutoPlayer::OnlyAPushLeft() const {
    auto* view = views.Level();
    if (!view || !view->HitTarget || queue.Loaded().empty()) return false;
    const auto& front = queue.Loaded().front().color;
    const bool wild = front == SplotterConstants::AnyColor;
    bool raised = false, target = false;
    for (const auto* element : view->HitTarget->ActiveElements()) {
        raised = raised || element->isShifted;
        target = target || (!element->isShifted && (wild || element->color == front));
    }
    return raised && !target;
}

bool AutoPlayer::CanClearAny() const {
    auto* view = views.Level();
    if (!view || !view->HitTarget || queue.Loaded().empty()) return true;
    const auto& front = queue.Loaded().front().color;
    const auto& sectors = view->HitTarget->ActiveElements();
    return std::any_of(sectors.begin(), sectors.end(), [&](const HitElement* element) {
        return element->isShifted || front == SplotterConstants::AnyColor || element->color == front;
    });
}

bool AutoPlayer::Clearing() const {
    auto& level = levels.CurrentLevel();
    return !level || level->Config->LevelCompletionMode != Levels::LevelCompletionMode::UseAllBullets;
}

}  // namespace Orvane::Splotter
