#pragma once
// Scene objects get their services when their scene is built: every injectable component of a new
// scene is injected from the application's container before any of them wakes. Scenes that carry
// their own scene context inject themselves and are left alone.

#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Levels {

class SceneInjector final : public Platform::IInitializable {
public:
    SceneInjector(Platform::DiContainer& container, Platform::SceneManager& scenes) : container(container), scenes(scenes) {}
    void Initialize() override;
    void InjectScene(Platform::Scene& scene);

private:
    Platform::DiContainer& container;
    Platform::SceneManager& scenes;
    Platform::Connection built;
};

}  // namespace Orvane::Levels
