#pragma once
// Scene objects get their services when their scene loads: every injectable component of a newly
// loaded scene is injected from the application's container before any of them starts. Scenes
// that carry their own scene context inject themselves and are left alone.

#include "platform/di/container.h"
#include "platform/engine/scene.h"

namespace Orvane {

class SceneInjector final : public Platform::IInitializable {
public:
    explicit SceneInjector(Platform::DiContainer& container) : container(container) {}
    void Initialize() override;
    void InjectScene(Platform::Scene& scene);

private:
    Platform::DiContainer& container;
    Platform::Connection loaded;
};

}  // namespace Orvane
