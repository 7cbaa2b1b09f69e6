#include "game/completion/bonus_balls.h"

#include <fmt/format.h>

#include "game/signals.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_flow.h"

namespace Orvane::Splotter {

void BonusBallsRun::Initialize() {
    started = signalBus.Subscribe<Levels::LevelStarted>([this] {
        running = false;
        spent = 0;
    });
}

// The disc is gone on a level won by using every ball, and the weapon is loaded and ready (no ball
// in flight, the last hit's reload done).
bool BonusBallsRun::ShouldStart() const {
    const auto& level = levelProvider.CurrentLevel();
    if (!level || !level->Config || level->Config->LevelCompletionMode != Levels::LevelCompletionMode::UseAllBullets) return false;
    auto* view = levelViewProvider.Level();
    if (!view || !view->HitTarget) return false;
    const auto& target = *view->HitTarget;
    // A disc not started yet has no sectors either; one that had some and has none is gone.
    if (target.OverallElements().empty() || target.AnyActiveElementExist()) return false;
    auto* weapon = CurrentWeapon(levelViewProvider);
    return weapon && weapon->Ready() && !weapon->Ammo().Bullets().empty();
}

void BonusBallsRun::Tick() {
    if (levelStateProvider.CurrentState() != Levels::LevelState::Started) {
        running = false;
        return;
    }
    if (!running) {
        if (!ShouldStart()) return;
        running = true;
        untilNext = 0.0f;
        inputProvider.Disable();  // the level start's flow turns it on again
    }
    untilNext -= time.deltaTime;
    if (untilNext > 0.0f) return;
    untilNext += Interval;
    SpendOne();
}

void BonusBallsRun::SpendOne() {
    auto* weapon = CurrentWeapon(levelViewProvider);
    auto* view = levelViewProvider.Level();
    if (!weapon || !view || !view->HitTarget || weapon->Ammo().Bullets().empty()) {
        running = false;
        return;
    }
    const auto& target = *view->HitTarget;
    const glm::vec3 up = target.TopChartPoint() - target.BottomChartPoint();
    const glm::vec3 away = target.TopChartPoint() + (glm::length(up) > 0.0f ? glm::normalize(up) : glm::vec3(0, 1, 0)) * Overshoot;
    // Scored first: the last ball's reload completes the level, and the win saves the run.
    signalBus.Fire(BonusBallSpent{config.ScoreConfig.BallBonus, ++spent});
    weapon->Ammo().SpendFrontBall(away);
}

void BonusLabel::Start() {
    if (label) label->text = "";
    spentBall = signalBus->Subscribe<BonusBallSpent>([this](const BonusBallSpent& ball) {
        total += ball.Points;
        if (label) label->text = fmt::format("+{0}  Bonus {1}", ball.Points, total);
    });
}

}  // namespace Orvane::Splotter
