// The platform installer hands out the engine's own parts, never copies, and the data folder as a value.

#include <gtest/gtest.h>

#include "platform/async.h"
#include "platform/async/next_frame_helper.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/di/platform_installer.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/services/analytics_services.h"
#include "platform/tween.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Resolves types from a container filled by one installer run and checks them against a live test
// engine. Parts the engine exposes directly are compared by address, while the rest are used for
// real: frames are stepped through the harness and the effect is read back. The container is
// declared after the engine, registry and template builder, so it is destroyed before the objects
// it refers to. The last test needs no container and checks that making an engine is enough for
// the static next-frame queue to run work.
TEST(PlatformInstaller, BindsTheEnginesOwnParts) {
    Testing::TestEngine test;
    auto& engine = test.Engine();
    ComponentRegistry registry;
    TemplateBuilder templates(registry, engine.GetResources());
    DiContainer container;
    PlatformInstaller(engine, templates).InstallBindings(container);

    // Plain addresses let parts of unrelated types share one table and one loop; they are compared
    // and never dereferenced.
    struct Part {
        const char* name;
        const void* bound;
        const void* engines;
    };
    const Part parts[] = {
        {"scenes", &container.Resolve<SceneManager>(), &engine.Scenes()},
        {"resources", &container.Resolve<Resources>(), &engine.GetResources()},
        {"application", &container.Resolve<Application>(), &engine.App()},
        {"time", &container.Resolve<FrameTime>(), &engine.GetTime()},
        {"dispatcher", &container.Resolve<MainThreadDispatcher>(), &engine.Dispatcher()},
        {"workers", &container.Resolve<ThreadPool>(), &engine.Workers()},
        {"end of frame", &container.Resolve<EndOfFrameQueue>(), &engine.EndOfFrame()},
        {"preferences", &container.Resolve<PreferenceStore>(), &engine.Prefs()},
        {"templates", &container.Resolve<TemplateBuilder>(), &templates},
    };
    // The name goes into the failure text, and EXPECT carries on, so one wrong binding does not
    // hide the others.
    for (auto& part : parts) EXPECT_EQ(part.bound, part.engines) << part.name;
    EXPECT_EQ(container.Resolve<DataFolder>().path, test.DataPath());
    // One journal per analytics service, each in the data folder.
    EXPECT_EQ(container.Resolve<FirebaseAnalyticsService>().Journal().FilePath(), test.DataPath() / "analytics_firebase.jsonl");
    EXPECT_EQ(container.Resolve<AppsFlyerService>().Journal().FilePath(), test.DataPath() / "analytics_appsflyer.jsonl");
    EXPECT_EQ(container.Resolve<AppMetricaService>().Journal().FilePath(), test.DataPath() / "analytics_appmetrica.jsonl");
    EXPECT_EQ(container.Resolve<FacebookService>().Journal().FilePath(), test.DataPath() / "analytics_facebook.jsonl");
}

// What code above the platform is given in place of the static forms: each acts on this engine and
// reads the screen, the camera and the haptic device as they are when used, not when bound.
TEST(PlatformInstaller, BindsTheEnginesPartsThatCodeAboveItIsGiven) {
    Testing::TestEngine test;
    auto& engine = test.Engine();
    ComponentRegistry registry;
    TemplateBuilder templates(registry, engine.GetResources());
    DiContainer container;
    PlatformInstaller(engine, templates).InstallBindings(container);

    EXPECT_EQ(&container.Resolve<InputSystem>(), &InputSystem::Of(engine));

    auto& tweens = container.Resolve<TweenFactory>();
    int called = 0;
    // Half a second is 30 frames of 1/60 s. After 29 the call must still be pending; two more make
    // 31, one past the boundary, so float rounding at exactly 30 cannot decide the result.
    tweens.DelayedCall(0.5f, [&] { ++called; });
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    test.Step(29);
    EXPECT_EQ(called, 0);
    test.Step(2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    auto& clock = container.Resolve<AsyncClock>();
    long resumedAt = 0;
    // The closure needs a name that outlives the waits: the coroutine reaches its captures through
    // the closure object, and a temporary one would be gone when it resumes.
    auto wait = [&]() -> Task<> {
        co_await clock.NextFrame();
        co_await clock.Seconds(0.25f);
        resumedAt = engine.GetTime().frameCount;
    };
    // The tween steps above have already advanced the frame count, so the wait is measured from
    // here, and a resumedAt of 0 can only mean not resumed yet.
    const long startedAt = engine.GetTime().frameCount;
    auto waiting = wait();
    // The wait needs about 1 + 15 frames: 10 fall short of it, 20 cover it.
    test.Step(10);
    EXPECT_EQ(resumedAt, 0);
    test.Step(10);
    EXPECT_GT(resumedAt, startedAt + 15);  // a quarter of a second at 60 frames a second, after the next frame
    EXPECT_TRUE(waiting.IsDone());

    const auto& camera = container.Resolve<MainCamera>();
    // The same resolved reference must go from null to the new camera, with no second Resolve and
    // no frame stepped in between.
    EXPECT_EQ(camera.Get(), nullptr);
    auto& drawing = engine.Scenes().Persistent().CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(camera.Get(), &drawing);

    const auto& screen = container.Resolve<ScreenMetrics>();
    // Screen's state is static and would leak into later tests, so the old values are saved here
    // and put back below; EXPECT does not leave the test early, so the restore is still reached.
    const auto window = Screen::WindowSize(), drawable = Screen::DrawableSize();
    const float dpi = Screen::Dpi();
    Screen::SetWindow(window, drawable, 320.0f);
    EXPECT_FLOAT_EQ(screen.Dpi(), 320.0f);
    EXPECT_EQ(screen.Size(), Screen::Size());
    Screen::SetWindow(window, drawable, dpi);

    struct Recording final : IHaptics {
        std::vector<std::string> played;
        void PlayPreset(int preset) override { played.push_back("preset " + std::to_string(preset)); }
        void PlayTransient(float, float) override { played.push_back("transient"); }
        void PlayContinuous(float, float, float) override { played.push_back("continuous"); }
        void PlayPattern(const std::string& description) override { played.push_back(description); }
    } device;
    auto& haptics = container.Resolve<IHaptics>();
    // The device is a local object behind a static pointer, hence the reset to null before it goes
    // out of scope.
    Haptics::SetDevice(&device);  // installed after the binding was made
    haptics.PlayPreset(2);
    haptics.PlayTransient(0.5f, 0.5f);
    haptics.PlayContinuous(0.5f, 0.5f, 1.0f);
    haptics.PlayPattern("ios x");
    Haptics::SetDevice(nullptr);
    EXPECT_EQ(device.played, (std::vector<std::string>{"preset 2", "transient", "continuous", "ios x"}));
}

TEST(Engine, ReadiesTheNextFrameQueueWhenMade) {
    Testing::TestEngine test;
    bool ran = false;
    NextFrameHelper::Enqueue([&] { ran = true; });
    test.Step(2);
    EXPECT_TRUE(ran);
}

}  // namespace
