#include "configs/configs_module_installer.h"

#include "configs/config_cache.h"
#include "configs/config_commands.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics_stub.h"

namespace Corvid::Configs {

using Platform::DiContainer;

void from_json(const nlohmann::json& j, CacheSettings& settings) { ReadMember(j, "isCacheEnabled", settings.isCacheEnabled); }

std::vector<ModuleVerificationResult> ConfigsModuleInstaller::FindModuleErrors() {
    try {
        Platform::LoadSettingsAsset<CacheSettings>(Platform::Engine::Current().GetResources(), CacheSettings::Path);
        return {ModuleVerificationResult::NoErrors()};
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError(
            "Please, add CacheSettings asset to Resources/Settings via Create menu (Corvid/Configs/Cache/Settings)")};
    }
}

ConfigServiceProviders ConfigsModuleInstaller::DefaultProviders() {
    auto& engine = Platform::Engine::Current();
    std::string source;
    if (auto* configured = Container().TryResolve<RemoteConfigSource>()) source = configured->source;
    if (!source.empty())
        Platform::Log::Info("Remote configs from " + Platform::DescribeRemoteConfigSource(source));
    auto* resources = &engine.GetResources();
    auto* dispatcher = &engine.Dispatcher();
    return ConfigServiceProviders()
        .Add([resources] { return std::make_unique<Resources::ResourcesConfigs>(*resources); })
        .Add([source, dispatcher] {
            return std::make_unique<FirebaseRemoteConfigs::FirebaseConfigsServiceProvider>(
                [source] { return Platform::RemoteConfigClient::DefaultInstance(source); }, *dispatcher);
        });
}

void ConfigsModuleInstaller::InstallBindings() {
    auto& container = Container();
    auto& engine = Platform::Engine::Current();
    auto chosen = ChooseProviders(providers ? *providers : DefaultProviders());

    // Services the rest of the program shares; bound here unless another module already did.
    if (!container.HasBinding<Platform::PreferenceStore>())
        container.Bind<Platform::PreferenceStore>().FromInstance(engine.Prefs());
    if (!container.HasBinding<Platform::AnalyticsStub>())
        container.Bind<Platform::AnalyticsStub>().FromInstance(
            std::make_shared<Platform::AnalyticsStub>(engine.App().persistentDataPath));
    if (!container.HasBinding<IConfigWaitClock>()) container.Bind<IConfigWaitClock, SteadyWaitClock>().AsSingle();

    // The cache's parts.
    container.Bind<CacheIoWorker>().FromInstance(
        std::make_shared<CacheIoWorker>(engine.App().persistentDataPath, &engine.Workers(), &engine.Dispatcher()));
    container.Bind<IMetaExtractor, MetaExtractor>().AsSingle();
    auto appVersion = engine.App().version;
    container.Bind<IVersionProvider, VersionProvider>()
        .FromMethod<VersionProvider>([appVersion](DiContainer& c) {
            return std::make_unique<VersionProvider>(c.Resolve<Platform::PreferenceStore>(), appVersion);
        })
        .AsSingle();
    container.Bind<ICacheSaver, CacheSaver>()
        .FromMethod<CacheSaver>([](DiContainer& c) {
            return std::make_unique<CacheSaver>(c.Resolve<IConfigCache>(), c.Resolve<CacheIoWorker>());
        })
        .AsSingle();

    // The fetchers: the backup source holds the built-in values, the main one is the remote fetch.
    ConfigFetchers fetchers{std::make_shared<ConfigFetcher>(chosen.backup->CreateWrapper()),
                            std::make_shared<ConfigFetcher>(chosen.main->CreateWrapper())};
    auto remote = fetchers.remote;

    container.Bind<IConfigCache, ConfigCache, ConfigCache>()
        .FromMethod<ConfigCache>([remote](DiContainer& c) {
            auto cache = std::make_unique<ConfigCache>(c.Resolve<IMetaExtractor>(), c.Resolve<IVersionProvider>());
            cache->SetProvider(remote.get());
            return cache;
        })
        .AsSingle()
        .NonLazy();

    container.Bind<IAnalyticsWrapper, AnalyticsWrapper>().AsSingle();
    container.Bind<IConfigAnalyticsRouter, ConfigAnalyticsRouter>().AsSingle();

    CacheSettings cacheSettings;
    try {
        cacheSettings = *Platform::LoadSettingsAsset<CacheSettings>(engine.GetResources(), CacheSettings::Path);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("Config cache off: ") + e.what());
    }
    const bool sameSource = chosen.main->Name() == chosen.backup->Name();
    const bool primaryIsCache = !sameSource && cacheSettings.IsCacheEnabled();
    auto local = fetchers.local;
    container.Bind<BackedUpConfigApplier>()
        .FromMethod<BackedUpConfigApplier>([primaryIsCache, local, remote](DiContainer& c) {
            IConfigProvider* primary = remote.get();
            auto& cache = c.Resolve<ConfigCache>();
            if (primaryIsCache) primary = &cache;
            return std::make_unique<BackedUpConfigApplier>(primary, local.get(), &c.Resolve<IConfigAnalyticsRouter>(), &cache);
        })
        .AsSingle();

    container.Bind<IConfigProvider, ConfigFetcher>().FromInstance(local);
    container.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(remote).WithId("Remote");
    container.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(local).WithId("Local");
    container.Bind<ConfigFetchers>().FromInstance(std::make_shared<ConfigFetchers>(fetchers));

    // The records and their filler.
    container.Bind<Parser>().AsSingle();
    container.Bind<ConfigTypeFiller>()
        .FromMethod<ConfigTypeFiller>([](DiContainer& c) {
            return std::make_unique<ConfigTypeFiller>(
                ConfigPropertyFillerFactory(c.Resolve<BackedUpConfigApplier>(), c.Resolve<Parser>()));
        })
        .AsSingle();
    auto configurables = std::make_shared<ConfigurableProvider>(&container);
    for (auto& entry : records.Entries()) {
        auto record = entry.create();
        entry.bind(container, record);
        configurables->AddObjectToConfigure(std::move(record));
    }
    container.Bind<IConfigurableProvider, ConfigurableProvider>().FromInstance(configurables).NonLazy();
}

}  // namespace Corvid::Configs
