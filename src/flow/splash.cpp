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

Platform::Routine HandOver(Platform::SceneManager& scenes) {
    co_yield Platform::WaitNextFrame{};
    auto load = scenes.LoadSceneAsync(Scenes::Loader, Platform::LoadSceneMode::Additive);
    while (!load.IsDone()) co_yield Platform::WaitNextFrame{};
    scenes.UnloadSceneAsync(Scenes::Splash);
}

// Steps the hand-over from a hidden object that survives the unload of "Splash".
class HandOverRunner final : public Platform::Component {
public:
    explicit HandOverRunner(Platform::FrameTime& time) : time(time) {}
    void Begin(Platform::SceneManager& scenes) { routines.Start(HandOver(scenes), time.time, time.unscaledTime); }

protected:
    void Update() override {
        routines.Tick(time.time, time.unscaledTime);
        if (routines.Count() == 0) Owner().Destroy();
    }

private:
    Platform::FrameTime& time;
    Platform::RoutineRunner routines;
};

}  // namespace

void InitialSplash::Start() {
    auto& object = scenes.Persistent().CreateObject("SplashHandOver");
    object.AddComponent<HandOverRunner>(time).Begin(scenes);
}

}  // namespace Corvid::Flow
