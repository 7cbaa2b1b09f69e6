#include "configs/configs_module_installer.h"

#include "configs/config_cache.h"
#include "configs/config_commands.h"
#include "configs/config_sources.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace Corvid::Configs {

namespace {

bool IsCacheEnabled(const Platform::Resources& resources) {
    try {
        return Platform::LoadSettingsAsset<CacheSettings>(resources, CacheSettings::Path)->IsCacheEnabled();
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("Config cache off: ") + e.what());
        return false;
    }
}

}  // namespace

ConfigSources::ConfigSources(const ConfigServiceProviders& providers, const Platform::Resources& resources) {
    auto chosen = ChooseProviders(providers);
    // The backup source holds the built-in values, the main one is the remote fetch.
    fetchers = {std::make_shared<ConfigFetcher>(chosen.backup->CreateWrapper()),
                std::make_shared<ConfigFetcher>(chosen.main->CreateWrapper())};
    const bool sameSource = chosen.main->Name() == chosen.backup->Name();
    primaryIsCache = !sameSource && IsCacheEnabled(resources);
}

std::unique_ptr<BackedUpConfigApplier> ConfigSources::CreateApplier(ConfigCache& cache, IConfigAnalyticsRouter& analytics) const {
    IConfigProvider* primary = primaryIsCache ? static_cast<IConfigProvider*>(&cache) : fetchers.remote.get();
    return std::make_unique<BackedUpConfigApplier>(primary, fetchers.local.get(), &analytics, &cache);
}

std::vector<ModuleVerificationResult> ConfigsModuleInstaller::FindModuleErrors() {
    try {
        Platform::LoadSettingsAsset<CacheSettings>(Container().Resolve<Platform::Resources>(), CacheSettings::Path);
        return {ModuleVerificationResult::NoErrors()};
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError(
            "Please, add CacheSettings asset to Resources/Settings via Create menu (Corvid/Configs/Cache/Settings)")};
    }
}

ConfigServiceProviders ConfigsModuleInstaller::DefaultProviders() {
    std::string source;
    if (auto* configured = Container().TryResolve<RemoteConfigSource>()) source = configured->source;
    if (!source.empty())
        Platform::Log::Info("Remote configs from " + Platform::DescribeRemoteConfigSource(source));
    auto* resources = &Container().Resolve<Platform::Resources>();
    auto* dispatcher = &Container().Resolve<Platform::MainThreadDispatcher>();
    return ConfigServiceProviders()
        .Add([resources] { return std::make_unique<Resources::ResourcesConfigs>(*resources); })
        .Add([source, dispatcher] {
            return std::make_unique<FirebaseRemoteConfigs::FirebaseConfigsServiceProvider>(
                [source] { return Platform::RemoteConfigClient::DefaultInstance(source); }, *dispatcher);
        });
}

void ConfigsModuleInstaller::InstallBindings() {
    auto& c = Container();
    auto sources = std::make_shared<ConfigSources>(providers ? *providers : DefaultProviders(), c.Resolve<Platform::Resources>());
    const auto& fetchers = sources->Fetchers();

    c.Bind<IConfigWaitClock>().FromInstance(clock);
    c.Bind<ConfigSources>().FromInstance(sources);
    c.Bind<ConfigFetchers>().FromInstance(std::make_shared<ConfigFetchers>(fetchers));
    c.Bind<IConfigProvider, ConfigFetcher>().FromInstance(fetchers.local);
    c.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(fetchers.remote).WithId("Remote");
    c.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(fetchers.local).WithId("Local");
    c.Bind<IConfigCacheSource, ConfigFetcher>().FromInstance(fetchers.remote);

    // The cache, in front of the remote fetcher.
    c.Bind<CacheIoWorker>().AsSingle();
    c.Bind<IMetaExtractor, MetaExtractor>().AsSingle();
    c.Bind<IVersionProvider, VersionProvider>().AsSingle();
    c.Bind<ICacheSaver, CacheSaver>().AsSingle();
    c.Bind<IConfigCache, ConfigCache, ConfigCache>().AsSingle().NonLazy();

    c.Bind<IAnalyticsWrapper, AnalyticsWrapper>().AsSingle();
    c.Bind<IConfigAnalyticsRouter, ConfigAnalyticsRouter>().AsSingle();
    c.Bind<BackedUpConfigApplier>().FromMethod<BackedUpConfigApplier>([](Platform::DiContainer& c) {
        return c.Resolve<ConfigSources>().CreateApplier(c.Resolve<ConfigCache>(), c.Resolve<IConfigAnalyticsRouter>());
    }).AsSingle();

    // The records and their filler.
    c.Bind<Parser>().AsSingle();
    c.Bind<ConfigTypeFiller>().FromMethod<ConfigTypeFiller>([](Platform::DiContainer& c) {
        return std::make_unique<ConfigTypeFiller>(ConfigPropertyFillerFactory(c.Resolve<BackedUpConfigApplier>(), c.Resolve<Parser>()));
    }).AsSingle();
    auto configurables = std::make_shared<ConfigurableProvider>(&c);
    records.BindRecords(c, *configurables);
    c.Bind<IConfigurableProvider, ConfigurableProvider>().FromInstance(configurables).NonLazy();
}

}  // namespace Corvid::Configs
