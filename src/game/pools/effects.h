#pragma once
// Pooled particle effects: the ball burst (in the ball's colour, or up to four palette colours for
// "any"), the win confetti and the dust on the way home; their pool, factory and spawner.

#include <memory>
#include <optional>

#include "core/core.h"
#include "game/pools/universal_pool.h"
#include "game/settings/palette_settings.h"
#include "platform/render.h"

namespace Orvane::Splotter {

struct EffectReinitializingInfo {
    std::string color;  // colour id
    glm::vec3 position{0.0f};
    std::string secondColor;  // colour id blended with `color` by effects that show two; empty: none
};

class BaseEffect;
class EffectsPool;

struct EffectsPoolsSettings final : UniversalPoolSettings<BaseEffect, EffectId, EffectReinitializingInfo> {
    Splotter::PoolType PoolType() const override { return Splotter::PoolType::Effect; }
};

class BaseEffect : public CustomPoolable<EffectReinitializingInfo>, public virtual Platform::IInjectable {
public:
    EffectId effectId;  // authored on the template

    void InjectFrom(Platform::DiContainer& container) override;
    // Clears the despawned mark, activates the object and moves it to the info's position.
    void Reinitialize(const EffectReinitializingInfo& info) override;
    // Once: deactivates the object and gives it back to the pool under effectId.
    void Despawn() override;
    virtual void Play() = 0;
    bool IsDespawned() const { return isDespawned; }

protected:
    virtual void InjectMore(Platform::DiContainer&) {}
    Platform::ParticleSystem& Particles();  // on the same object

    EffectsPool* effectsPool = nullptr;
    bool isDespawned = false;

private:
    Platform::ParticleSystem* particleSystem = nullptr;
};

class BallsExplosionEffect final : public BaseEffect {
public:
    void Reinitialize(const EffectReinitializingInfo& info) override;
    void Play() override;
    void Despawn() override;

protected:
    void InjectMore(Platform::DiContainer& container) override;
    void Update() override;  // a finished burst returns itself

private:
    IPaletteProvider* paletteProvider = nullptr;
    bool playing = false;
};

// A hit's burst tinted by its info: the authored start colour times the palette colour of `color`,
// half of the particles in `secondColor` when one is given (a mix shows both colours); an empty
// colour keeps the authored tint (the white puff of a discolour). It returns itself once over.
class TintedBurstEffect final : public BaseEffect {
public:
    void Reinitialize(const EffectReinitializingInfo& info) override;
    void Play() override;
    void Despawn() override;

protected:
    void InjectMore(Platform::DiContainer& container) override;
    void Update() override;

private:
    IPaletteProvider* paletteProvider = nullptr;
    std::optional<Platform::Gradient> authored;  // the template's start colours, kept from the first use
    bool playing = false;
};

// Reinitialising shows it again even after an earlier despawn hid it; it returns itself once its
// particles have ended.
class ConfettiEffect final : public BaseEffect {
public:
    void Play() override;
    void Despawn() override;

protected:
    void Update() override;

private:
    bool playing = false;
};

// Never returned to its pool: it stays where it played.
class DustEffect final : public BaseEffect {
public:
    void Reinitialize(const EffectReinitializingInfo& info) override;
    void Play() override;
    void Despawn() override {}
};

class EffectsPool final : public UniversalPool<EffectId, BaseEffect, EffectReinitializingInfo, EffectsPoolsSettings> {
public:
    using UniversalPool::UniversalPool;
};

// The effects handed out during a level; the caller plays what Create returns.
class EffectsSpawner final : public PoolSpawner<EffectsPool, EffectId, BaseEffect, EffectReinitializingInfo> {
public:
    using PoolSpawner::PoolSpawner;
};

CORVID_CONFIG_JSON(EffectsPoolsSettings, settings)

}  // namespace Orvane::Splotter
