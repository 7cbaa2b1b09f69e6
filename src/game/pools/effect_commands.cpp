/*
 * Picks viewport points, turns them into world points and plays a pooled effect at each; without a
 * camera or a point on the plane, nothing is spawned.
 */
#include "game/pools/effect_commands.h"

#include <cmath>

#include "platform/render.h"

namespace Orvane::Splotter {

std::optional<glm::vec3> ViewportPointOnPlane(const Platform::Camera& camera, glm::vec2 viewportPoint, float distance) {
    auto ray = camera.ViewportPointToRay(viewportPoint);
    glm::vec3 forward = camera.GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);  // cameras look along -Z
    float along = glm::dot(forward, ray.direction);
    if (std::abs(along) < 1e-6f) return std::nullopt;
    // Solves forward · (origin + t * direction) = distance for t. From the world origin, looking
    // and aiming along -Z at distance 4, t is 4 and the point (0, 0, -4).
    float t = (distance - glm::dot(forward, ray.origin)) / along;
    if (t < 0.0f) return std::nullopt;
    return ray.origin + ray.direction * t;
}

Platform::Task<> ShowDustEffectCommand::Execute() {
    if (const auto* camera = cameras.MainCamera())
        if (auto point = ViewportPointOnPlane(*camera, {0.5f, 0.0f}))
            spawner.Create(EffectId{EffectType::Dust}, {"", *point}).Play();
    co_return;
}

Platform::Task<> ShowFinalEffectsCommand::Execute() {
    const auto* camera = cameras.MainCamera();
    const int count = random.Range(3, 5);
    for (int i = 0; i < count && camera; ++i) {
        // Braces evaluate left to right, so x is drawn before y, and a seeded random source gives
        // repeatable points.
        glm::vec2 viewport{random.Range(0.05f, 0.95f), random.Range(0.4f, 0.97f)};
        if (auto point = ViewportPointOnPlane(*camera, viewport))
            spawner.Create(EffectId{EffectType::Confetti}, {"", *point}).Play();
    }
    co_return;
}

}  // namespace Orvane::Splotter
