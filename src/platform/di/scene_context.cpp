#include "platform/di/scene_context.h"

#include "platform/engine/scene.h"

namespace Platform {

SceneContext::SceneContext(std::unique_ptr<DiContainer> container, std::vector<std::unique_ptr<IInstaller>> installers)
    : container(std::move(container)), installers(std::move(installers)) {}

SceneContext::~SceneContext() = default;

void SceneContext::Awake() {
    auto* scene = Owner().OwnerScene();
    container->SetScene(scene);
    for (auto& installer : installers) installer->InstallBindings(*container);
    container->Start();
    if (scene)
        for (auto* root : scene->RootObjects()) InjectGameObject(*container, *root);
    built = true;
}

void SceneContext::Update() { container->Tick(); }

void SceneContext::OnDestroy() { container->Dispose(); }

void InjectGameObject(DiContainer& container, GameObject& root) {
    for (auto* injectable : root.GetComponentsInChildren<IInjectable>(true)) injectable->InjectFrom(container);
}

}  // namespace Platform
