/*
 * Fills a container with the engine's parts and the platform services built around them.
 * InstallBindings hands over what the engine already has, then makes the rest on the spot and
 * binds finished objects. The analytics services and the notifications are given the same data
 * folder, and the notifications also take the clock the constructor settled on. The installer
 * holds the engine and the template builder by reference, so both must outlive it.
 */
#include "platform/di/platform_installer.h"

#include "platform/engine/engine.h"
#include "platform/engine/templates.h"
#include "platform/services/local_notifications.h"

#include "platform/locale/device_language.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics_services.h"
#include "platform/services/android_system.h"
#include "platform/services/storage_sync.h"
#include "platform/tween/tween.h"
#include "platform/async/async_tools.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"

namespace Platform {

// The names inside the initialisers mean the parameters, so the null test reads the argument
// before it is moved. A null clock becomes a SystemUtcClock, which leaves the member non-null for
// InstallBindings to dereference.
PlatformInstaller::PlatformInstaller(Engine& engine, TemplateBuilder& templates, std::shared_ptr<IUtcClock> clock)
    : engine(engine), templates(templates), clock(clock ? std::move(clock) : std::make_shared<SystemUtcClock>()) {}

void PlatformInstaller::InstallBindings(DiContainer& container) {
    container.Bind<SceneManager>().FromInstance(engine.Scenes());
    container.Bind<Resources>().FromInstance(engine.GetResources());
    container.Bind<Application>().FromInstance(engine.App());
    container.Bind<FrameTime>().FromInstance(engine.GetTime());
    container.Bind<MainThreadDispatcher>().FromInstance(engine.Dispatcher());
    container.Bind<ThreadPool>().FromInstance(engine.Workers());
    container.Bind<EndOfFrameQueue>().FromInstance(engine.EndOfFrame());
    container.Bind<PreferenceStore>().FromInstance(engine.Prefs());
    container.Bind<QualitySettings>().FromInstance(engine.Quality());
    container.Bind<TemplateBuilder>().FromInstance(templates);
    // Each make_shared from here on runs once per call, so two containers filled by one installer
    // get separate tween factories, async clocks and so on, while the engine's parts bound above
    // stay common to both.
    container.Bind<TweenFactory>().FromInstance(std::make_shared<TweenFactory>(engine));
    container.Bind<AsyncClock>().FromInstance(std::make_shared<AsyncClock>(engine));
    container.Bind<InputSystem>().FromInstance(InputSystem::Of(engine));
    container.Bind<ScreenMetrics>().FromInstance(std::make_shared<ScreenMetrics>());
    container.Bind<MainCamera>().FromInstance(std::make_shared<MainCamera>());
    container.Bind<IHaptics>().FromInstance(std::make_shared<InstalledHaptics>());
    container.Bind<DataFolder>().FromInstance(std::make_shared<DataFolder>(DataFolder{engine.App().persistentDataPath}));
    container.Bind<IAndroidSystemClasses, AndroidSystemBridge, AndroidSystemBridge>().FromInstance(std::make_shared<AndroidSystemBridge>());
    container.Bind<IDeviceLanguage, EnvironmentDeviceLanguage>().FromInstance(
        std::make_shared<EnvironmentDeviceLanguage>(ProcessEnvironment()));
    container.Bind<IStorageSync>().FromInstance(MakeStorageSync());
    const auto& data = engine.App().persistentDataPath;
    container.Bind<FirebaseAnalyticsService>().FromInstance(std::make_shared<FirebaseAnalyticsService>(data));
    container.Bind<AppsFlyerService>().FromInstance(std::make_shared<AppsFlyerService>(data));
    container.Bind<AppMetricaService>().FromInstance(std::make_shared<AppMetricaService>(data));
    container.Bind<FacebookService>().FromInstance(std::make_shared<FacebookService>(data));
    container.Bind<AdMediation::IAdMediationSdk, AdMediation::SimulatedAdMediation>().FromInstance(
        std::make_shared<AdMediation::SimulatedAdMediation>());
    container.Bind<IUtcClock>().FromInstance(clock);
    // Takes the very clock bound just above, so a clock that a test moves by hand governs both the
    // notifications and the services that ask for IUtcClock.
    container.Bind<ILocalNotifications, LocalNotificationsStandIn>().FromInstance(
        std::make_shared<LocalNotificationsStandIn>(data, *clock));
}

}  // namespace Platform
