#include "flow/commands.h"

#include <string>
#include <vector>

#include "flow/scenes.h"

namespace Corvid::Flow {
namespace {

// The switch is a task of its own: an unblocking command's sequence goes on (and the command goes)
// while the scene loads. `frames` is a copy for the same reason.
Task<> SwitchTo(Platform::AsyncClock frames, Platform::SceneManager& scenes, std::string sceneName) {
    std::vector<std::string> others;
    for (auto* scene : scenes.LoadedScenes())
        if (scene->Name() != Scenes::Loader && scene->Name() != Scenes::Splash) others.push_back(scene->Name());
    for (auto& name : others) {
        if (!scenes.GetSceneByName(name)) continue;  // gone meanwhile
        auto unload = scenes.UnloadSceneAsync(name);
        while (!unload.IsDone()) co_await frames.NextFrame();
    }
    auto load = scenes.LoadSceneAsync(sceneName, Platform::LoadSceneMode::Additive);
    // Active from the end of the frame that loads it, so its objects start in the active scene.
    load.OnCompleted([&scenes, sceneName] { scenes.SetActiveScene(scenes.GetSceneByName(sceneName)); });
    while (!load.IsDone()) co_await frames.GameSeconds(0.1f);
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

Task<> SwitchSceneCommand::Execute() {
    auto switching = SwitchTo(frames, scenes, Scene());
    return BlockExecution() ? switching : Task<>::Completed();
}

std::string SwitchToGameCommand::Scene() const { return Scenes::Game; }

std::string StartGameSceneLoadingCommand::Scene() const { return Scenes::Game; }

Task<> UnloadGameSceneCommand::Execute() {
    if (!scenes.GetSceneByName(Scenes::Game)) co_return;
    auto unload = scenes.UnloadSceneAsync(Scenes::Game);
    while (!unload.IsDone()) co_await frames.NextFrame();
}

}  // namespace Corvid::Flow
