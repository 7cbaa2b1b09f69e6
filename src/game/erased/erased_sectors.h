#pragma once
// Erased sectors: when a sector leaves the disc by erasing, a loose physical copy of it (same mesh,
// material, colours, pose and scale) is taken from a pool, put where the sector was and let fall,
// spinning, pushed by an explosion impulse. The copies stay until the spawner is cleared (the next
// level's preparation, or the target going away).

#include <vector>

#include "configs/configs.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/pool_kinds.h"
#include "level/levels.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Orvane::Splotter {

// Authored on the erased-sector template: how a copy is flung when it detaches on its own.
struct DetachSettings {
    float MinAngularVelocity = 0.0f;  // radians per second, per axis
    float MaxAngularVelocity = 0.0f;
    float ExplosionRadius = 0.0f;
    float MinExplosionForce = 0.0f;
    float MaxExplosionForce = 0.0f;
};

class ErasedSectorsPool;

class ErasedSector final : public CustomPoolable<ErasedSectorReinitializingInfo>,
                           public Platform::InjectedByMethod<ErasedSector> {
public:
    DetachSettings detachSettings;     // authored
    ErasedSectorId erasedSectorId;     // authored

    void Inject(ErasedSectorsPool& pool, Levels::IRandom& random);

    // Takes over the sector's look and pose; the object stays inactive and frozen until detached.
    void Reinitialize(const ErasedSectorReinitializingInfo& info) override;
    // Once: deactivates the object and gives it back to the pool.
    void Despawn() override;

    // Activates the copy with gravity and a random spin, and an explosion of its own settings
    // centred on itself.
    void Detach();
    // The same, with a given explosion.
    void Detach(glm::vec3 explosionPoint, float explosionForce, float explosionRadius);

    bool IsDespawned() const { return despawned; }

protected:
    void Awake() override;

private:
    void FindParts();  // the renderer and body on the same object
    void Activate();

    ErasedSectorsPool* erasedSectorsPool = nullptr;
    Levels::IRandom* random = nullptr;
    Platform::MeshRenderer* meshRenderer = nullptr;
    Platform::Rigidbody* rigidbody = nullptr;
    bool despawned = true;
};

class ErasedSectorsPool final
    : public UniversalPool<ErasedSectorId, ErasedSector, ErasedSectorReinitializingInfo, ErasedSectorsPoolsSettings> {
public:
    using UniversalPool::UniversalPool;
};

class ErasedSectorsFactory final : public IFactory<ErasedSectorId, ErasedSector> {
public:
    ErasedSectorsFactory(GameObjectsFactory& objects, ErasedSectorsPoolsSettings& settings) : objects(objects), settings(settings) {}
    ErasedSector& Create(const ErasedSectorId& id) override;

private:
    GameObjectsFactory& objects;
    ErasedSectorsPoolsSettings& settings;
};

// Hands out copies of erased sectors and remembers them (each once) until Clear().
class ErasedSectorsSpawner final {
public:
    explicit ErasedSectorsSpawner(ErasedSectorsPool& pool) : erasedSectorsPool(pool) {}

    // A copy of the element that detaches with its own settings.
    ErasedSector& EraseSector(const Platform::ChartElement& element);
    // A copy of the element flung by the given explosion.
    ErasedSector& EraseSector(const Platform::ChartElement& element, glm::vec3 explosionPoint, float explosionForce,
                              float explosionRadius);
    // Every copy handed out goes back to the pool.
    void Clear();

    const std::vector<ErasedSector*>& ErasedSectors() const { return erasedSectors; }

private:
    ErasedSector& GetErasedSector(const Platform::ChartElement& element);

    ErasedSectorsPool& erasedSectorsPool;
    std::vector<ErasedSector*> erasedSectors;
    ErasedSectorId erasedSectorId{ErasedSectorType::Default};
};

CORVID_CONFIG_JSON(DetachSettings, MinAngularVelocity, MaxAngularVelocity, ExplosionRadius, MinExplosionForce, MaxExplosionForce)

}  // namespace Orvane::Splotter
