/*
 * Puts a level's area in place by loading the scene named after its AreaId. SetLevel first awaits
 * TryCleanUp, then loads the new scene, makes it active and looks for an Area. TryCleanUp hands
 * the active role back to the scene recorded in Start.
 */
#include "level/loading/scene_level_parent.h"

#include <stdexcept>

#include "level/configs/level_config.h"
#include "platform/async.h"

namespace Orvane::Levels {

using Platform::AsyncTools;

void SceneLevelParent::Start() {
    initialActiveScene = Owner().OwnerScene();
    // Last: a preparation waiting for the parent goes on inside this call.
    ComponentProvided::Start();
}

Platform::Task<> SceneLevelParent::PreloadLevel(const Level&) { co_return; }

Platform::Task<> SceneLevelParent::SetLevel(const Level& level) {
    if (!level.Config) throw std::invalid_argument("Level " + std::to_string(level.LevelNumber) + " has no config");
    // Copied so that the name no longer depends on the level reference after the coroutine
    // suspends.
    const std::string sceneName = level.Config->AreaId;
    co_await TryCleanUp();
    if (!IsAcceptableAreaId(sceneName) || !scenes->IsRegistered(sceneName)) ThrowAreaNotFound(sceneName);
    co_await AsyncTools::Operation(scenes->LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive));
    sceneInstance = scenes->GetSceneByName(sceneName);
    if (!sceneInstance) ThrowAreaNotFound(sceneName);
    scenes->SetActiveScene(sceneInstance);
    area = nullptr;
    for (auto* scene : scenes->LoadedScenes()) {
        auto found = scene->FindComponents<Area>(true);
        if (!found.empty()) {
            area = found.front();
            break;
        }
    }
}

Platform::Task<> SceneLevelParent::TryCleanUp() {
    if (!area || !sceneInstance || scenes->GetSceneByName(sceneInstance->Name()) != sceneInstance) {
        area = nullptr;
        sceneInstance = nullptr;
        co_return;
    }
    // The name is taken before the scene pointer is cleared, and both pointers are cleared before
    // the wait, so CurrentArea() gives no area while the scene unloads.
    const std::string name = sceneInstance->Name();
    area = nullptr;
    sceneInstance = nullptr;
    co_await AsyncTools::Operation(scenes->UnloadSceneAsync(name));
    if (initialActiveScene) scenes->SetActiveScene(initialActiveScene);
}

}  // namespace Orvane::Levels
