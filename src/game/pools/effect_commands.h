#pragma once
// Where the flow's effects appear: points of the main camera's view turned into rays and met with
// the plane 4 units along the camera's forward axis; the dust on the way home and the win confetti.

#include <optional>

#include "core/core.h"
#include "game/pools/effects.h"
#include "level/levels.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace Orvane::Splotter {

// The world point where the ray through `viewportPoint` (0..1, bottom-left origin) meets the plane
// of points p with forward · p = distance; none when the ray runs parallel to it or away from it.
std::optional<glm::vec3> ViewportPointOnPlane(const Platform::Camera& camera, glm::vec2 viewportPoint, float distance = 4.0f);

// The main camera, or none (headless runs without a camera place nothing).
class IMainCameraSource {
public:
    virtual ~IMainCameraSource() = default;
    virtual const Platform::Camera* MainCamera() const = 0;
};

class EngineMainCamera final : public IMainCameraSource {
public:
    explicit EngineMainCamera(const Platform::MainCamera& camera) : camera(camera) {}
    const Platform::Camera* MainCamera() const override { return camera.Get(); }

private:
    const Platform::MainCamera& camera;
};

class ShowDustEffectCommand final : public Corvid::Command {
public:
    ShowDustEffectCommand(EffectsSpawner& spawner, IMainCameraSource& cameras) : spawner(spawner), cameras(cameras) {}

protected:
    Platform::Task<> Execute() override;

private:
    EffectsSpawner& spawner;
    IMainCameraSource& cameras;
};

class ShowFinalEffectsCommand final : public Corvid::Command {
public:
    ShowFinalEffectsCommand(EffectsSpawner& spawner, IMainCameraSource& cameras, Levels::IRandom& random)
        : spawner(spawner), cameras(cameras), random(random) {}

protected:
    Platform::Task<> Execute() override;

private:
    EffectsSpawner& spawner;
    IMainCameraSource& cameras;
    Levels::IRandom& random;
};

}  // namespace Orvane::Splotter
