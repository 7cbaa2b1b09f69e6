#include "flow/splash.h"

#include "flow/scenes.h"
#include "platform/async.h"
#include "platform/log.h"

namespace Corvid::Flow {

void Splash::Init() {
    splashView = nullptr;
    for (auto* scene : scenes.LoadedScenes()) {
        auto views = scene->FindComponents<SplashView>(true);
        if (!views.empty()) {
            splashView = views.front();
            break;
        }
    }
    if (splashView) view = splashView->Guard();
    if (!splashView) {
        // A build without the authored splash still starts; there is just nothing to show or hide.
        Platform::Log::Warning("No splash view in the loaded scenes");
        return;
    }
    splashView->Init();
}

void Splash::Show(std::function<void()> onComplete, float duration) {
    if (auto* view = View()) view->Show(std::move(onComplete), duration);
}

void Splash::Remove(std::function<void()> onComplete, float duration) {
    if (auto* view = View()) view->Remove(std::move(onComplete), duration);
}

namespace {

// A task of its own, holding what it uses by value: it outlives "Splash", which it unloads.
Platform::Task<> HandOver(Platform::AsyncClock frames, Platform::SceneManager& scenes) {
    co_await frames.NextFrame();
    auto load = scenes.LoadSceneAsync(Scenes::Loader, Platform::LoadSceneMode::Additive);
    while (!load.IsDone()) co_await frames.NextFrame();
    scenes.UnloadSceneAsync(Scenes::Splash);
}

}  // namespace

void InitialSplash::Start() { HandOver(frames, scenes); }

}  // namespace Corvid::Flow
