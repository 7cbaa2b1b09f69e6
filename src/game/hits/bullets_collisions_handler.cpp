#include "game/hits/bullets_collisions_handler.h"

#include <glm/glm.hpp>

#include <stdexcept>

#include "platform/log.h"

namespace Orvane::Splotter {

void BulletsCollisionsHandler::Initialize() {
    collisions = signalBus.Subscribe<BulletCollision>([this](const BulletCollision& collision) { OnBulletCollision(collision); });
}

void BulletsCollisionsHandler::OnBulletCollision(const BulletCollision& collision) {
    auto* view = levelViewProvider.Level();
    if (!view || !view->HitTarget) {
        Platform::Log::Warning("A ball arrived with no level target in place; the hit is ignored");
        return;
    }
    auto& target = *view->HitTarget;
    TargetRay ray{target.BottomChartPoint(), target.TopChartPoint() - target.BottomChartPoint()};
    if (glm::length(ray.direction) > 0.0f) ray.direction = glm::normalize(ray.direction);

    auto* sector = target.Raycast(ray);
    if (!sector) {
        // The last ball of a level can arrive after the last sector left play. Nothing is hit and
        // nothing scores, but the weapon must reload and the completion check must run, or the
        // level would wait for a change that never comes.
        target.ElementsChanged.Invoke();
        return;
    }

    const ResolvedHit hit = hitResolver.Resolve(collision.BulletColor, *sector, collision.Damage);
    ReportStrike(collision, *sector, hit, target.BottomChartPoint());
    Apply(target, *sector, hit, collision.Damage);
    signalBus.Fire(HitProcessed{hit.result});
}

void BulletsCollisionsHandler::ReportStrike(const BulletCollision& collision, const HitElement& sector, const ResolvedHit& hit,
                                            glm::vec3 point) {
    std::string newColor = hit.result == HitResult::Mix ? hit.color : std::string{};
    const auto& level = levelProvider.CurrentLevel();
    if (hit.result == HitResult::Destroy && level && level->Config &&
        level->Config->LevelCompletionMode == Levels::LevelCompletionMode::DiscolorAllSectors)
        newColor = SplotterConstants::EmptyColor;
    signalBus.Fire(SectorStruck{hit.result, collision.BulletColor, sector.color, newColor, point, -1});
}

void BulletsCollisionsHandler::Apply(HitTarget& target, HitElement& sector, const ResolvedHit& hit, float damage) {
    switch (hit.result) {
        case HitResult::Destroy: {
            const auto& level = levelProvider.CurrentLevel();
            if (!level || !level->Config) throw std::logic_error("A hit is handled before a level is current");
            switch (level->Config->LevelCompletionMode) {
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
