// The platform installer hands out the engine's own parts, never copies, and the data folder as a value.

#include <gtest/gtest.h>

#include "platform/di/platform_installer.h"
#include "platform/services/analytics_services.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Installs the bindings into an empty container and compares the address of each resolved part
// with the one the engine itself returns, so a copy would fail even if it held equal values. The
// engine, the registry and the template builder are made before the container and, as locals,
// outlive it, so the references it hands out stay valid throughout.
TEST(PlatformInstaller, BindsTheEnginesOwnParts) {
    Testing::TestEngine test;
    auto& engine = test.Engine();
    ComponentRegistry registry;
    TemplateBuilder templates(registry, engine.GetResources());
    DiContainer container;
    PlatformInstaller(engine, templates).InstallBindings(container);

    struct Part {
        // Untyped pointers let parts of unrelated types share one table; only their addresses are
        // compared.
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
    for (auto& part : parts) EXPECT_EQ(part.bound, part.engines) << part.name;
    // Compared by value, as the path is the one thing here that is not a shared object. The four
    // journals below use different file names, so no two of these services write to the same file.
    EXPECT_EQ(container.Resolve<DataFolder>().path, test.DataPath());
    // One journal per analytics service, each in the data folder.
    EXPECT_EQ(container.Resolve<FirebaseAnalyticsService>().Journal().FilePath(), test.DataPath() / "analytics_firebase.jsonl");
    EXPECT_EQ(container.Resolve<AppsFlyerService>().Journal().FilePath(), test.DataPath() / "analytics_appsflyer.jsonl");
    EXPECT_EQ(container.Resolve<AppMetricaService>().Journal().FilePath(), test.DataPath() / "analytics_appmetrica.jsonl");
    EXPECT_EQ(container.Resolve<FacebookService>().Journal().FilePath(), test.DataPath() / "analytics_facebook.jsonl");
}

TEST(Engine, ReadiesTheNextFrameQueueWhenMade) {
    Testing::TestEngine test;
    bool ran = false;
    // The queue is reached through a static call and nothing here sets it up, so making the engine
    // must be enough.
    NextFrameHelper::Enqueue([&] { ran = true; });
    // Two frames, so the test does not depend on which of them runs the call.
    test.Step(2);
    EXPECT_TRUE(ran);
}

}  // namespace
