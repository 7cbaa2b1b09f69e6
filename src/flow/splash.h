#pragma once
// The splash: a view that covers the screen while configs and saves load, found in the loaded
// scenes at start-up; and the first scene's hand-over to "Loader".

#include <functional>
#include <memory>
#include <utility>

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/util.h"

namespace Corvid::Flow {

class SplashView : public Platform::Component {
public:
    // Lives exactly as long as the view, so holders can tell when it has gone with its scene.
    Platform::Lifetime::Token Guard() const { return lifetime.Guard(); }

    virtual void Init() = 0;
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;

private:
    Platform::Lifetime lifetime;
};

// Shows and hides its object at once; calls no callback and ignores the duration.
class SimpleSplash final : public SplashView {
public:
    void Init() override {}
    void Show(std::function<void()>, float) override { Owner().SetActive(true); }
    void Remove(std::function<void()>, float) override { Owner().SetActive(false); }
};

class ISplash {
public:
    virtual ~ISplash() = default;
    virtual void Init() = 0;
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;
};

class Splash final : public ISplash {
public:
    explicit Splash(Platform::SceneManager& scenes) : scenes(scenes) {}
    // The first SplashView of the loaded scenes (inactive ones included).
    void Init() override;
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;
    void Show(float duration) { Show([] {}, duration); }
    void Remove(float duration) { Remove([] {}, duration); }

    SplashView* View() const { return view.Alive() ? splashView : nullptr; }

private:
    Platform::SceneManager& scenes;
    SplashView* splashView = nullptr;
    Platform::Lifetime::Token view;
};

// The first scene's component: one frame later it loads "Loader" additively, waits for it and
// unloads "Splash". "Splash" has no container: the program's registration gives it its parts.
class InitialSplash final : public Platform::Component {
public:
    InitialSplash(Platform::SceneManager& scenes, Platform::AsyncClock frames) : scenes(scenes), frames(std::move(frames)) {}

protected:
    void Start() override;

private:
    Platform::SceneManager& scenes;
    Platform::AsyncClock frames;
};

}  // namespace Corvid::Flow
