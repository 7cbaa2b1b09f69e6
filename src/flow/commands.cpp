#include "flow/commands.h"

#include <functional>

#include "flow/scenes.h"

namespace Corvid::Flow {
namespace {

using Platform::Routine;

// `done` runs at the end; it is empty when nobody waits (the command may be gone by then).
Routine SwitchTo(Platform::SceneManager& scenes, std::string sceneName, std::function<void()> done) {
    std::vector<std::string> others;
    for (auto* scene : scenes.LoadedScenes())
        if (scene->Name() != Scenes::Loader && scene->Name() != Scenes::Splash) others.push_back(scene->Name());
    for (auto& name : others) {
        if (!scenes.GetSceneByName(name)) continue;  // gone meanwhile
        auto unload = scenes.UnloadSceneAsync(name);
        while (!unload.IsDone()) co_yield Platform::WaitNextFrame{};
    }
    auto load = scenes.LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
    // Active from the end of the frame that loads it, so its objects start in the active scene.
    load.OnCompleted([&scenes, sceneName] { scenes.SetActiveScene(scenes.GetSceneByName(sceneName)); });
    while (!load.IsDone()) co_yield Platform::WaitForSeconds{0.1f};
    if (done) done();
}

Routine Unload(Platform::SceneManager& scenes, std::string sceneName, std::function<void()> done) {
    if (scenes.GetSceneByName(sceneName)) {
        auto unload = scenes.UnloadSceneAsync(sceneName);
        while (!unload.IsDone()) co_yield Platform::WaitNextFrame{};
    }
    done();
}

}  // namespace

Task<> InitSplashCommand::Execute() {
    splash.Init();
    return Task<>::Completed();
}

Task<> RemoveSplashCommand::Execute() {
    auto removed = std::make_shared<Platform::CompletionSource<bool>>();
    splash.Remove([removed] { removed->TrySetResult(true); }, RemoveDuration);
    return Task<>::Completed();
}

void SwitchSceneCommand::Execute() {
    bool block = BlockExecution();
    coroutines.StartCoroutine(SwitchTo(scenes, Scene(), block ? std::function<void()>([this] { Unlock(); }) : nullptr));
    if (block) Lock();
}

std::string SwitchToGameCommand::Scene() const { return Scenes::Game; }

std::string StartGameSceneLoadingCommand::Scene() const { return Scenes::Game; }

void UnloadGameSceneCommand::Execute() {
    Lock();
    coroutines.StartCoroutine(Unload(scenes, Scenes::Game, [this] { Unlock(); }));
}

}  // namespace Corvid::Flow
