/*
 * Listens for loaded scenes and injects their objects, root by root, from the container.
 */
#include "level/tools/scene_injector.h"

#include "platform/di/scene_context.h"
#include "platform/engine/engine.h"

namespace Orvane {

void SceneInjector::Initialize() {
    loaded = Platform::Engine::Current().Scenes().sceneLoaded.Subscribe([this](Platform::Scene& scene) { InjectScene(scene); });
}

void SceneInjector::InjectScene(Platform::Scene& scene) {
    // A single SceneContext found in the scene is enough to skip all its roots.
    if (!scene.FindComponents<Platform::SceneContext>(true).empty()) return;
    for (auto* root : scene.RootObjects()) Platform::InjectGameObject(container, *root);
}

}  // namespace Orvane
