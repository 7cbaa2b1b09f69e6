#pragma once
// Where a ball meets the disc: the struck sector is found along the hit axis, the hit resolved, the
// target told what to do, then HitProcessed fired (after LevelFailing on a miss). SectorStruck tells
// what was struck before the target acts, and the struck sector flashes.

#include "game/hits/hit_report.h"
#include "game/hits/hit_resolver.h"
#include "game/level_view/level_view.h"
#include "game/signals.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {

class BulletsCollisionsHandler final : public Platform::IInitializable {
public:
    BulletsCollisionsHandler(ILevelViewProvider& levelViewProvider, Levels::ILevelProvider& levelProvider,
                             Platform::SignalBus& signalBus, IHitResolver& hitResolver)
        : levelViewProvider(levelViewProvider), levelProvider(levelProvider), signalBus(signalBus), hitResolver(hitResolver) {}

    void Initialize() override;
    void OnBulletCollision(const BulletCollision& collision);

    // How far before the ball's stopping point a sector still counts as the one it touches.
    static constexpr float BallReach = 0.25f;

private:
    SectorHit StruckSector(HitTarget& target, const BulletCollision& collision) const;
    SectorStruck Report(const HitElement& sector, const SectorHit& struck, const ResolvedHit& hit,
                        const BulletCollision& collision) const;
    Levels::LevelCompletionMode CurrentMode() const;
    void Apply(HitTarget& target, HitElement& sector, const ResolvedHit& hit, float damage);

    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    Platform::SignalBus& signalBus;
    IHitResolver& hitResolver;
    Platform::Connection collisions;
};

}  // namespace Orvane::Splotter
