#pragma once
// A scene's container: once every object of its scene exists, and before any of them wakes, it runs
// the installers, starts the container and injects every component of the scene that asks for it;
// it ticks the container each frame and disposes it with the scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/container.h"
#include "platform/engine/component.h"
#include "platform/util/event.h"

namespace Platform {

class GameObject;
class SceneManager;
class TemplateBuilder;

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

class SceneContext final : public Component {
public:
    // Builds when `scenes` reports its scene built; added to a scene that is already loaded, it
    // builds when it wakes.
    SceneContext(SceneManager& scenes, std::unique_ptr<DiContainer> container,
                 std::vector<std::unique_ptr<IInstaller>> installers);
    ~SceneContext() override;

    DiContainer& Container() { return *container; }
    bool IsBuilt() const { return built; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();

    std::unique_ptr<DiContainer> container;
    std::vector<std::unique_ptr<IInstaller>> installers;
    Connection sceneBuilt;
    bool built = false;
};

// Injects every IInjectable component under `root` (a new object made from a template, say).
void InjectGameObject(DiContainer& container, GameObject& root);

// Registers `sceneName`, built from the resource "Scenes/" + sceneName behind an object "SceneContext"
// made first, whose container and installers `container` and `installers` make when the scene is built.
void RegisterSceneWithContext(SceneManager& scenes, const TemplateBuilder& templates, const std::string& sceneName,
                              std::function<std::unique_ptr<DiContainer>()> container,
                              std::function<std::vector<std::unique_ptr<IInstaller>>()> installers);

}  // namespace Platform
