#include "level/loading/scene_injector.h"

#include "platform/di.h"
#include "platform/log.h"

namespace Orvane::Levels {

void SceneInjector::Initialize() {
    built = scenes.SceneBuilt().Subscribe([this](Platform::Scene& scene) { InjectScene(scene); });
}

void SceneInjector::InjectScene(Platform::Scene& scene) {
    if (!scene.FindComponents<Platform::SceneContext>(true).empty()) return;
    // One object that cannot be served must not keep the rest of the scene from its services.
    for (auto* root : scene.RootObjects()) {
        try {
            Platform::InjectGameObject(container, *root);
        } catch (const std::exception& e) {
            Platform::Log::Error("Cannot inject " + root->Name() + " of scene " + scene.Name() + ": " + e.what());
        }
    }
}

}  // namespace Orvane::Levels
