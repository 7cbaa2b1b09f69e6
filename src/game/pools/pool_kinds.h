#pragma once
// The pool settings assets of the kinds whose objects belong to the weapon and the target (the
// balls and the erased-sector copies); their pooled components come with those parts of the game.

#include <memory>
#include <optional>
#include <string>

#include "game/pools/universal_pool.h"
#include "platform/render.h"

namespace Orvane::Splotter {

class BaseBullet;
class ErasedSector;

struct BulletReinitializingInfo {
    bool IsActive = true;
    std::string Color;  // colour id
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Scale = 1.0f;
    std::optional<float> Damage;  // the level's ball damage; none: the ball's authored one
};

// What a loose copy of a sector takes over from it at the moment it is erased.
struct ErasedSectorReinitializingInfo {
    std::shared_ptr<Platform::Mesh> mesh;                 // the sector's current mesh
    std::shared_ptr<Platform::Material> material;         // its renderer's shared material
    Platform::MaterialPropertyBlock materialPropertyBlock;  // its colours, fill sweep included
    glm::vec3 Position{0.0f};                              // world
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};            // world
    glm::vec3 Scale{1.0f};                                 // the sector object's local scale
};

struct BulletPoolsSettings final : UniversalPoolSettings<BaseBullet, BulletId, BulletReinitializingInfo> {
    Splotter::PoolType PoolType() const override { return Splotter::PoolType::Bullet; }
};

struct ErasedSectorsPoolsSettings final : UniversalPoolSettings<ErasedSector, ErasedSectorId, ErasedSectorReinitializingInfo> {
    Splotter::PoolType PoolType() const override { return Splotter::PoolType::ErasedSector; }
};

CORVID_CONFIG_JSON(BulletPoolsSettings, settings)
CORVID_CONFIG_JSON(ErasedSectorsPoolsSettings, settings)

}  // namespace Orvane::Splotter
