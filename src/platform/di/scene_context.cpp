/*
 * Builds a scene's container and ties its life to the scene. Build is triggered by the scene
 * manager's event or else by Awake: it sets the scene, lets the installers bind, starts the
 * container and then injects the scene's objects. Update ticks the container, and OnDestroy
 * disposes it.
 */
#include "platform/di/scene_context.h"

#include <nlohmann/json.hpp>

#include "platform/engine/scene.h"
#include "platform/engine/templates.h"

namespace Platform {

SceneContext::SceneContext(SceneManager& scenes, std::unique_ptr<DiContainer> container,
                           std::vector<std::unique_ptr<IInstaller>> installers)
    : container(std::move(container)), installers(std::move(installers)) {
    sceneBuilt = scenes.SceneBuilt().Subscribe([this](Scene& scene) {
        if (!built && &scene == Owner().OwnerScene()) Build();
    });
}

SceneContext::~SceneContext() = default;

void SceneContext::Build() {
    // Set before the installers run, so a trigger that arrives during the build does not start a
    // second one.
    built = true;
    sceneBuilt.Disconnect();
    auto* scene = Owner().OwnerScene();
    container->SetScene(scene);
    for (auto& installer : installers) installer->InstallBindings(*container);
    container->Start();
    if (scene)
        for (auto* root : scene->RootObjects()) InjectGameObject(*container, *root);
}

void SceneContext::Awake() {
    if (!built) Build();
}

void SceneContext::Update() { container->Tick(); }

void SceneContext::OnDestroy() {
    sceneBuilt.Disconnect();
    container->Dispose();
}

void InjectGameObject(DiContainer& container, GameObject& root) {
    for (auto* injectable : root.GetComponentsInChildren<IInjectable>(true)) injectable->InjectFrom(container);
}

void RegisterSceneWithContext(SceneManager& scenes, const TemplateBuilder& templates, const std::string& sceneName,
                              std::function<std::unique_ptr<DiContainer>()> container,
                              std::function<std::vector<std::unique_ptr<IInstaller>>()> installers) {
    // The two factories are copied into the callback and run at each build of the scene, so each
    // build gets its own container and installers; the manager and the templates are held by
    // reference and must outlive the registration.
    scenes.Register(sceneName, [&scenes, &templates, sceneName, container, installers](Scene& scene) {
        scene.CreateObject("SceneContext").AddComponent<SceneContext>(scenes, container(), installers());
        templates.BuildScene(templates.Load("Scenes/" + sceneName), scene);
    });
}

}  // namespace Platform
