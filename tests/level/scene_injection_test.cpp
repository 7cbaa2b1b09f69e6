// Scene objects are injected before any of them wakes, whether their scene brings its own context
// or is injected from the application's container.

#include <gtest/gtest.h>

#include "level/loading/scene_injector.h"
#include "platform/di.h"
#include "support/harness.h"

namespace {

// Notes, when it wakes and when it starts, whether its service was already injected.
class WakeProbe final : public Platform::Component, public Platform::InjectedByMethod<WakeProbe> {
public:
    void Inject(Platform::SignalBus& value) { bus = &value; }
    Platform::SignalBus* bus = nullptr;
    bool injectedAtAwake = false;
    bool injectedAtStart = false;

protected:
    void Awake() override { injectedAtAwake = bus != nullptr; }
    void Start() override { injectedAtStart = bus != nullptr; }
};

class BusInstaller final : public Platform::IInstaller {
public:
    void InstallBindings(Platform::DiContainer& container) override { container.Bind<Platform::SignalBus>().AsSingle(); }
};

TEST(SceneInjection, EveryObjectOfANewSceneIsInjectedBeforeAnyOfThemWakes) {
    auto module = [] {
        auto m = std::make_unique<Testing::FakeModule>();
        m->install = [](Corvid::AppContainer& c) { c.Bind<Orvane::Levels::SceneInjector>().AsSingle().NonLazy(); };
        return m;
    };
    Testing::TestApp app(Corvid::AutoInstalledModules().Add(module));
    auto& scenes = app.Engine().Scenes();

    WakeProbe* plain = nullptr;  // a scene without a context of its own: the application's container
    scenes.Register("Area", [&](Platform::Scene& scene) { plain = &scene.CreateObject("Probe").AddComponent<WakeProbe>(); });
    WakeProbe* own = nullptr;  // a scene with its own context, made after the probe
    Platform::SceneContext* context = nullptr;
    scenes.Register("WithContext", [&](Platform::Scene& scene) {
        own = &scene.CreateObject("Probe").AddComponent<WakeProbe>();
        std::vector<std::unique_ptr<Platform::IInstaller>> installers;
        installers.push_back(std::make_unique<BusInstaller>());
        context = &scene.CreateObject("SceneContext")
                       .AddComponent<Platform::SceneContext>(scenes, std::make_unique<Platform::DiContainer>(), std::move(installers));
    });
    scenes.LoadSceneAsync("Area");
    scenes.LoadSceneAsync("WithContext");
    app.Step(2);

    struct Case {
        const char* scene;
        WakeProbe* probe;
        Platform::SignalBus* expectedBus;
    };
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(own, nullptr);
    const Case cases[] = {{"Area", plain, &app.Bus()}, {"WithContext", own, &context->Container().Resolve<Platform::SignalBus>()}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_TRUE(c.probe->injectedAtAwake);
        EXPECT_TRUE(c.probe->injectedAtStart);
        EXPECT_EQ(c.probe->bus, c.expectedBus);  // each scene from its own container, once
    }
}

}  // namespace
