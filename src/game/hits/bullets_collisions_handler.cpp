#include "game/hits/bullets_collisions_handler.h"

#include <glm/glm.hpp>

#include <stdexcept>

#include "platform/log.h"

namespace Orvane::Splotter {

void BulletsCollisionsHandler::Initialize() {
    // The callback captures this, so the handler must stay alive and in place for as long as the
    // subscription does.
    collisions = signalBus.Subscribe<BulletCollision>([this](const BulletCollision& collision) { OnBulletCollision(collision); });
}

void BulletsCollisionsHandler::OnBulletCollision(const BulletCollision& collision) {
    auto* view = levelViewProvider.Level();
    if (!view || !view->HitTarget) {
        Platform::Log::Warning("A ball arrived with no level target in place; the hit is ignored");
        return;
    }
    auto& target = *view->HitTarget;
    const SectorHit struck = StruckSector(target, collision);
    if (!struck.sector) {
        // The last ball of a level can arrive after the last sector left play. Nothing is hit and
        // nothing scores, but the weapon must reload and the completion check must run, or the
        // level would wait for a change that never comes.
        target.AnnounceElements();
        return;
    }

    auto& sector = *struck.sector;
    const ResolvedHit hit = hitResolver.Resolve(collision.BulletColor, sector, collision.Damage);
    signalBus.Fire(Report(sector, struck, hit, collision));
    target.Flash(sector);
    Apply(target, sector, hit, collision.Damage);
    signalBus.Fire(HitProcessed{hit.result});
}

// The first sector the hit axis meets, unless the ball says it stopped elsewhere: then the sector
// at the ball (a short cast up to it along the axis). The axis comes first because a cast that
// starts inside a raised sector would miss it.
SectorHit BulletsCollisionsHandler::StruckSector(HitTarget& target, const BulletCollision& collision) const {
    TargetRay ray{target.BottomChartPoint(), target.TopChartPoint() - target.BottomChartPoint()};
    if (glm::length(ray.direction) > 0.0f) ray.direction = glm::normalize(ray.direction);
    SectorHit onAxis = target.Touch(ray);
    const bool elsewhere = collision.Point && (!onAxis.touched || glm::distance(onAxis.point, *collision.Point) > BallReach);
    if (elsewhere) {
        SectorHit atBall = target.Touch({*collision.Point - ray.direction * BallReach, ray.direction}, 2.0f * BallReach);
        if (atBall.touched) return atBall;
    }
    if (onAxis.touched || !target.AnyActiveElementExist()) return onAxis;
    // Nothing on the axis: the first sector in play, where the ball is.
    auto* first = target.ActiveElements().front();
    return {first, collision.Point.value_or(ray.origin), target.ChartIndexOf(*first), false};
}

SectorStruck BulletsCollisionsHandler::Report(const HitElement& sector, const SectorHit& struck, const ResolvedHit& hit,
                                              const BulletCollision& collision) const {
    SectorStruck report;
    report.result = hit.result;
    report.BulletColor = collision.BulletColor;
    report.SectorColor = sector.color;
    if (hit.result == HitResult::Mix) report.NewColor = hit.color;
    else if (hit.result == HitResult::Destroy && CurrentMode() == Levels::LevelCompletionMode::DiscolorAllSectors)
        report.NewColor = SplotterConstants::EmptyColor;
    report.Point = struck.point;
    report.SectorIndex = struck.index;
    return report;
}

Levels::LevelCompletionMode BulletsCollisionsHandler::CurrentMode() const {
    const auto& level = levelProvider.CurrentLevel();
    if (!level || !level->Config) throw std::logic_error("A hit is handled before a level is current");
    return level->Config->LevelCompletionMode;
}

void BulletsCollisionsHandler::Apply(HitTarget& target, HitElement& sector, const ResolvedHit& hit, float damage) {
    switch (hit.result) {
        case HitResult::Destroy: {
            switch (CurrentMode()) {
                case Levels::LevelCompletionMode::EraseAllSectors: target.EraseElement(sector); break;
                case Levels::LevelCompletionMode::DiscolorAllSectors: target.ChangeColor(sector, SplotterConstants::EmptyColor); break;
                default: target.TryDestroyElement(sector); break;
            }
            break;
        }
        case HitResult::Divide: target.DivideElement(sector, damage, hit.denominator, hit.color); break;
        case HitResult::Mix: target.ChangeColor(sector, hit.color); break;
        case HitResult::Push: target.PushElement(sector); break;
        case HitResult::Fail: signalBus.FireWithInterfaces(Levels::LevelFailing{}); break;
    }
}

}  // namespace Orvane::Splotter
