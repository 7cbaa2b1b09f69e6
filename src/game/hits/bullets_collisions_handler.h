#pragma once
// Where a ball meets the disc: the struck sector is found along the hit axis, the hit resolved, the
// target told what to do, then HitProcessed fired (after LevelFailing on a miss).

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

private:
    // SectorStruck, before the target acts (so before LevelFailing on a miss).
    void ReportStrike(const BulletCollision& collision, const HitElement& sector, const ResolvedHit& hit, glm::vec3 point);
    void Apply(HitTarget& target, HitElement& sector, const ResolvedHit& hit, float damage);

    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    Platform::SignalBus& signalBus;
    IHitResolver& hitResolver;
    Platform::Connection collisions;
};

}  // namespace Orvane::Splotter
