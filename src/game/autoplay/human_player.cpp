#include "game/autoplay/human_player.h"

#include <algorithm>

#include "game/signals.h"
#include "game/target/hit_target.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"

namespace Orvane::Splotter {

using Levels::LevelState;

HumanPlayer::HumanPlayer(const HumanPlay& options, HumanPlayRecord& record, const Platform::FrameTime& time, Platform::SignalBus& bus,
                         Levels::ILevelStateProvider& states, Levels::ILevelProvider& levels, ILevelViewProvider& views,
                         IPaletteProvider& palette, IMixingProvider& mixes, IFeatureProvider& features, Corvid::Ui::UiBuilder& windows)
    : options(options),
      record(record),
      time(time),
      bus(bus),
      states(states),
      levels(levels),
      views(views),
      judge(palette, mixes, features, levels),
      finger(windows),
      random(options.seed) {}

void HumanPlayer::Initialize() {
    stateChanges = states.OnStateChanged().Subscribe([this](LevelState, LevelState to) {
        if (to == LevelState::Started) {
            record = HumanPlayRecord{};
            record.level = levels.CurrentLevelNumber();
            record.started = true;
            clock = 0.0;
            lastTap = -1e9;
            readySince = settledAt = nextLook = 0.0;
            wasReady = false;
            planned.reset();
            watch.Forget();
        }
        if ((to == LevelState::Completing || to == LevelState::Failing) && record.started && !record.won) {
            record.won = to == LevelState::Completing;
            record.seconds = clock;
            planned.reset();
        }
    });
    hits = bus.Subscribe<HitProcessed>([this](const HitProcessed& hit) {
        record.lastHit = hit.result;
        settledAt = clock + SettleSeconds;
    });
}

void HumanPlayer::Tick() {
    const float delta = time.deltaTime;
    auto* view = views.Level();
    HitTarget* target = view ? view->HitTarget : nullptr;
    if (target)
        watch.Observe(target, target->GetTransform().localRotation, delta);
    else
        watch.Forget();
    // A division's pieces grow after the struck sector has shrunk (a frame apart): a person waits
    // to see where they end up before judging where the next ball lands.
    if (target && target->Animator().IsResizing()) settledAt = std::max(settledAt, clock + ResizeSettleSeconds);
    if (finger.Lift()) return;
    bool result = false;
    if (auto* button = finger.WindowButton(result)) {
        finger.PressWhenReachable(*button);
        return;
    }
    finger.WindowGone();
    if (states.CurrentState() != LevelState::Started || !target) return;
    clock += delta;
    if (!record.won) record.seconds = clock;
    Play(*target);
}

void HumanPlayer::Play(HitTarget& target) {
    if (planned) {
        if (clock + 1e-6 < planned->at) return;
        // The finger goes down whether or not the weapon is ready: a person's tap is not taken back.
        if (record.tapLog.size() < HumanPlayRecord::MaxLoggedTaps) record.tapLog.push_back({planned->intended, clock, planned->expected});
        ++record.taps;
        lastTap = clock;
        planned.reset();
        finger.TapPlayField();
        return;
    }
    const bool ready = WeaponReady();
    if (ready && !wasReady) readySince = clock;
    wasReady = ready;
    // A disc not yet watched for half a second gives no speed to go by.
    if (!ready || clock < settledAt || clock < nextLook || watch.WatchedSeconds() < DiscWatch::MemorySeconds) return;
    nextLook = clock + LookEvery;
    planned = Plan(target);
}

bool HumanPlayer::WeaponReady() const {
    auto* view = views.Level();
    if (!view || !view->LevelWeaponData.Weapon) return false;
    auto* weapon = view->LevelWeaponData.Weapon;
    return weapon->Ready() && !weapon->weaponAmmo->Bullets().empty();
}

std::optional<HumanPlayer::PlannedTap> HumanPlayer::Plan(HitTarget& target) {
    const auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    AimSituation situation;
    for (const auto& seen : watch.Look(target, SectorsAhead))
        situation.view.push_back({seen.from, seen.to, judge.Judge(ball.Color, *seen.element)});
    const auto trend = watch.Trend();
    situation.speed = std::max(0.0f, trend.speed * watch.Direction());
    // Its speed as it is now, not a quarter of a second ago; slowing is foreseen (the disc may come
    // to rest), speeding up is not: the end of an easing would be carried on far past it.
    situation.acceleration = std::min(0.0f, trend.acceleration * watch.Direction());
    situation.flight = FlightSeconds(target);
    // Late enough to react, and late enough that even an early landing keeps three taps a second.
    situation.earliest = float(std::max<double>(ReactionSeconds, lastTap + MinTapGap + TimingError - clock));
    situation.horizon = HorizonSeconds;
    situation.timingError = TimingError;
    situation.step = time.deltaTime > 0.0f ? time.deltaTime : 1.0f / 60.0f;
    situation.preference = judge.Preference();
    auto aim = GoodMoment(situation);
    if (!aim && clock - readySince >= PatienceSeconds) aim = BestLooking(situation);
    // A tap further off than the next look is not committed to yet: the next look sees the disc anew.
    if (!aim || aim->delay > situation.earliest + LookEvery) return std::nullopt;
    const double intended = clock + aim->delay;
    const double error = std::uniform_real_distribution<double>(-TimingError, TimingError)(random);
    return PlannedTap{intended + error, intended, aim->kind};
}

float HumanPlayer::FlightSeconds(HitTarget& target) const {
    const auto& ball = *views.Level()->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    // The finger goes down on one frame and up on the next; the shot leaves with the release, a frame later.
    const float tapToShot = 2.0f * (time.deltaTime > 0.0f ? time.deltaTime : 1.0f / 60.0f);
    return tapToShot + glm::distance(ball.GetTransform().Position(), target.BottomChartPoint()) / std::max(1e-3f, ball.movementSpeed);
}

}  // namespace Orvane::Splotter
