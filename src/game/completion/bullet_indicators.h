#pragma once
// The colour indicators: small pooled markers in the level showing the colours loaded in the weapon,
// the front one large and the next one small, kept in step with the weapon as it fires.

#include <vector>

#include <glm/glm.hpp>

#include "game/hits/bullets_colors.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/universal_pool.h"
#include "game/settings/palette_settings.h"
#include "platform/render.h"

namespace Orvane::Splotter {

struct BulletIndicatorReinitializingInfo {
    glm::vec3 position{0.0f};  // world
    glm::vec3 scale{1.0f};
};

class BulletIndicator;
class BulletsIndicatorsPool;

struct BulletsIndicatorsPoolsSettings final
    : UniversalPoolSettings<BulletIndicator, BulletIndicatorId, BulletIndicatorReinitializingInfo> {
    Splotter::PoolType PoolType() const override { return Splotter::PoolType::BulletIndicator; }
};

class BulletIndicator final : public CustomPoolable<BulletIndicatorReinitializingInfo>,
                              public Platform::InjectedByMethod<BulletIndicator> {
public:
    BulletIndicatorId bulletIndicatorId;  // authored

    void Inject(BulletsIndicatorsPool& pool) { this->pool = &pool; }

    // Shows it at the info's position and scale.
    void Reinitialize(const BulletIndicatorReinitializingInfo& info) override;
    // Once: hides it and gives it back to the pool.
    void Despawn() override;
    // "_BaseColor" through its own property block, so the shared material stays as it is.
    void SetColor(glm::vec4 color);

    bool IsDespawned() const { return isDespawned; }

private:
    Platform::MeshRenderer& Renderer();  // on the same object

    BulletsIndicatorsPool* pool = nullptr;
    Platform::MeshRenderer* meshRenderer = nullptr;
    bool isDespawned = true;
    Platform::MaterialPropertyBlock materialPropertyBlock;
};

class BulletsIndicatorsPool final
    : public UniversalPool<BulletIndicatorId, BulletIndicator, BulletIndicatorReinitializingInfo, BulletsIndicatorsPoolsSettings> {
public:
    using UniversalPool::UniversalPool;
};

class BulletsIndicatorsFactory final : public IFactory<BulletIndicatorId, BulletIndicator> {
public:
    BulletsIndicatorsFactory(GameObjectsFactory& objects, BulletsIndicatorsPoolsSettings& settings)
        : objects(objects), settings(settings) {}
    BulletIndicator& Create(const BulletIndicatorId& id) override;

private:
    GameObjectsFactory& objects;
    BulletsIndicatorsPoolsSettings& settings;
};

// The indicators handed out during a level, returned all at once by Clear().
class BulletsIndicatorsSpawner final
    : public PoolSpawner<BulletsIndicatorsPool, BulletIndicatorId, BulletIndicator, BulletIndicatorReinitializingInfo> {
public:
    using PoolSpawner::PoolSpawner;
};

// In the level: the indicators of the next colours, from the weapon's load at level start until the
// level ends.
class BulletsIndicatorContainer final : public Platform::Component, public Platform::InjectedByMethod<BulletsIndicatorContainer> {
public:
    static constexpr int CountVisibleIndicators = 2;

    BulletIndicatorId bulletIndicatorId;          // authored
    Platform::Transform* indicatorsPoint = nullptr;  // authored: where the front indicator stands
    float space = 0.0f;                           // authored: from one indicator to the next, along -X
    float scaleMax = 1.0f;                        // authored: the front indicator
    float scaleMin = 1.0f;                        // authored: the others

    // Subscribes at once: the weapon may be loaded before the level's objects first update.
    void Inject(IPaletteProvider& palette, IBulletsColorProvider& colors, BulletsIndicatorsSpawner& spawner, Platform::SignalBus& bus);

    const std::vector<BulletIndicator*>& VisibleIndicators() const { return visibleIndicators; }

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void Subscribe();
    void Unsubscribe();
    void OnActiveColorsSetup();
    void OnActiveColorsChanged();
    void OnLevelEnding();
    void DespawnAll();

    IPaletteProvider* paletteProvider = nullptr;
    IBulletsColorProvider* bulletsColorProvider = nullptr;
    BulletsIndicatorsSpawner* bulletsIndicatorsSpawner = nullptr;
    Platform::SignalBus* signalBus = nullptr;
    std::vector<BulletIndicator*> visibleIndicators;
    Platform::Connection colorsSetup, colorsChanged, levelEnding;
};

CORVID_CONFIG_JSON(BulletsIndicatorsPoolsSettings, settings)

}  // namespace Orvane::Splotter
