/*
 * Runs the life of pooled particle effects. Reinitialize wakes an instance, places it and, for
 * some types, colours it; Play starts the particles; Update waits for the last one to die and
 * calls Despawn, which returns the instance to its pool. `playing` keeps Update from despawning an
 * effect that was not started, and `isDespawned` keeps an instance from being returned twice.
 */
#include "game/pools/effects.h"

#include <algorithm>

#include "game/config/splotter_config.h"
#include "game/erased/erased_sectors.h"
#include "game/weapon/bullets.h"

namespace Orvane::Splotter {

void BaseEffect::InjectFrom(Platform::DiContainer& container) {
    effectsPool = &container.Resolve<EffectsPool>();
    InjectMore(container);
}

Platform::ParticleSystem& BaseEffect::Particles() {
    // Looked up on first use and kept, so later calls skip the component search.
    if (!particleSystem) particleSystem = Owner().GetComponent<Platform::ParticleSystem>();
    if (!particleSystem) throw std::logic_error("Effect " + Owner().Name() + " has no particle system");
    return *particleSystem;
}

void BaseEffect::Reinitialize(const EffectReinitializingInfo& info) {
    isDespawned = false;
    Owner().SetActive(true);
    GetTransform().SetPosition(info.position);
}

void BaseEffect::Despawn() {
    if (isDespawned) return;
    // Set before the pool is called, so a Despawn reached again from there returns at once.
    isDespawned = true;
    Owner().SetActive(false);
    if (effectsPool) effectsPool->Despawn(effectId, *this);
}

void BallsExplosionEffect::InjectMore(Platform::DiContainer& container) {
    paletteProvider = &container.Resolve<IPaletteProvider>();
}

void BallsExplosionEffect::Reinitialize(const EffectReinitializingInfo& info) {
    BaseEffect::Reinitialize(info);
    // Written in place: a pooled effect is re-coloured on every spawn, and its keys keep their storage.
    auto& keys = Particles().startColor.keys;
    keys.clear();
    // Four is the most keys either branch adds.
    keys.reserve(4);
    if (info.color == SplotterConstants::AnyColor) {
        for (float time : {0.0f, 0.33f, 0.66f, 1.0f}) keys.push_back({time, paletteProvider->GetRandomColor()});
    } else {
        auto color = paletteProvider->GetPalette(info.color).color;
        // The same colour at both ends keeps the gradient constant.
        keys.push_back({0.0f, color});
        keys.push_back({1.0f, color});
    }
    // Palette alpha is ignored: every key ends up opaque.
    for (auto& key : keys) key.color.a = 1.0f;
}

void BallsExplosionEffect::Play() {
    Particles().Play();
    playing = true;
}

void BallsExplosionEffect::Despawn() {
    playing = false;
    // Stopped and emptied before the base class deactivates the object, so its next use starts
    // without leftover particles. An instance already despawned is left alone.
    if (!isDespawned) {
        Particles().Stop();
        Particles().Clear();
    }
    BaseEffect::Despawn();
}

void BallsExplosionEffect::Update() {
    if (playing && !Particles().IsAlive()) Despawn();
}

void TintedBurstEffect::InjectMore(Platform::DiContainer& container) {
    paletteProvider = &container.Resolve<IPaletteProvider>();
}

void TintedBurstEffect::Reinitialize(const EffectReinitializingInfo& info) {
    BaseEffect::Reinitialize(info);
    // Copied once, before the first tint overwrites it. Later spawns tint this copy; otherwise
    // tints would multiply, and a channel tinted by 0.5 would be at 0.25 after two spawns.
    if (!authored) authored = Particles().startColor;
    // No id gives white, which leaves the authored colour unchanged when multiplied.
    auto tint = [&](const std::string& id) { return id.empty() ? glm::vec4(1.0f) : paletteProvider->GetPalette(id).color; };
    const glm::vec4 first = tint(info.color);
    const glm::vec4 second = info.secondColor.empty() ? first : tint(info.secondColor);
    Platform::Gradient gradient;
    for (const auto& key : authored->keys) {
        // Keys before the middle take the first colour, those from 0.5 on the second. Alpha comes
        // from the authored key, so its fade survives the tint.
        auto color = key.color * (key.time < 0.5f ? first : second);
        color.a = key.color.a;
        gradient.keys.push_back({key.time, color});
    }
    // Fewer than two keys cannot show two colours, so a plain blend from first to second replaces
    // the tinted gradient.
    if (!info.secondColor.empty() && authored->keys.size() < 2) gradient.keys = {{0.0f, first}, {1.0f, second}};
    Particles().startColor = gradient;
}

void TintedBurstEffect::Play() {
    Particles().Play();
    playing = true;
}

void TintedBurstEffect::Despawn() {
    playing = false;
    if (!isDespawned) {
        Particles().Stop();
        Particles().Clear();
    }
    BaseEffect::Despawn();
}

void TintedBurstEffect::Update() {
    if (playing && !Particles().IsAlive()) Despawn();
}

void ConfettiEffect::Play() {
    Particles().Play();
    playing = true;
}

void ConfettiEffect::Despawn() {
    playing = false;
    if (!isDespawned) {
        Particles().Stop();
        Particles().Clear();
    }
    BaseEffect::Despawn();
}

void ConfettiEffect::Update() {
    if (playing && !Particles().IsAlive()) Despawn();
}

// Skips the base version, so neither the active state nor `isDespawned` changes here.
void DustEffect::Reinitialize(const EffectReinitializingInfo& info) { GetTransform().SetPosition(info.position); }

void DustEffect::Play() { Particles().Play(); }

}  // namespace Orvane::Splotter
