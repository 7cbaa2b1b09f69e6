/*
 * Checks the module's settings asset and binds everything the configs module offers to the
 * container. The sources are chosen first, because the fetcher bindings hand out the instances
 * that choice created. The cache, applier, filler and start-up steps are then bound by type or
 * factory and get their dependencies from the container.
 */
#include "configs/configs_module_installer.h"

#include "configs/config_cache.h"
#include "configs/config_sources.h"
#include "configs/config_startup.h"
#include "platform/prefs.h"

namespace Corvid::Configs {

std::vector<ModuleVerificationResult> ConfigsModuleInstaller::FindModuleErrors() {
    // The load is done only to see whether it throws; the settings themselves are discarded here
    // and read again by ConfigSources.
    try {
        Platform::LoadSettingsAsset<CacheSettings>(Container().Resolve<Platform::Resources>(), CacheSettings::Path);
        return {ModuleVerificationResult::NoErrors()};
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError(
            "CacheSettings asset is missing: add resources/Settings/CacheSettings.json, e.g. {\"isCacheEnabled\": true} "
            "(resources are read at start-up; no rebuild needed)")};
    }
}

void ConfigsModuleInstaller::InstallBindings() {
    auto& c = Container();
    // Runs during installation, so the platform resources must already be bound, and for the
    // default providers the main-thread dispatcher too.
    auto sources = ConfigSources::Choose(providers, c);
    const auto& fetchers = sources->Fetchers();

    // The constructor's default clock is not null, so EngineWaitClock is bound only when the
    // caller passes a null clock.
    if (clock) c.Bind<IConfigWaitClock>().FromInstance(clock);
    else c.Bind<IConfigWaitClock, EngineWaitClock>().AsSingle();
    c.Bind<ConfigSources>().FromInstance(sources);
    // The copy points to the same two fetchers, so a fetch started through it is visible through
    // every binding below.
    c.Bind<ConfigFetchers>().FromInstance(std::make_shared<ConfigFetchers>(fetchers));
    // Without an id, IConfigProvider means the built-in values, not the cache or the remote
    // fetcher.
    c.Bind<IConfigProvider, ConfigFetcher>().FromInstance(fetchers.local);
    c.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(fetchers.remote).WithId("Remote");
    c.Bind<IConfigFetcher, ConfigFetcher>().FromInstance(fetchers.local).WithId("Local");
    c.Bind<IConfigCacheSource, ConfigFetcher>().FromInstance(fetchers.remote);

    // The cache, in front of the remote fetcher.
    c.Bind<CacheIoWorker>().AsSingle();
    c.Bind<IMetaExtractor, MetaExtractor>().AsSingle();
    c.Bind<IVersionProvider, VersionProvider>().AsSingle();
    c.Bind<ICacheSaver, CacheSaver>().AsSingle();
    // Bound under its concrete type as well, because MakeConfigApplier resolves ConfigCache
    // itself.
    c.Bind<IConfigCache, ConfigCache, ConfigCache>().AsSingle().NonLazy();

    c.Bind<IAnalyticsWrapper, AnalyticsWrapper>().AsSingle();
    c.Bind<IConfigAnalyticsRouter, ConfigAnalyticsRouter>().AsSingle();
    c.Bind<BackedUpConfigApplier>().FromMethod<BackedUpConfigApplier>(MakeConfigApplier).AsSingle();

    // The records and their filler.
    c.Bind<Parser>().AsSingle();
    c.Bind<ConfigTypeFiller>().FromMethod<ConfigTypeFiller>(MakeConfigTypeFiller).AsSingle();
    auto configurables = std::make_shared<ConfigurableProvider>(&c);
    records.BindRecords(c, *configurables);
    c.Bind<IConfigurableProvider, ConfigurableProvider>().FromInstance(configurables).NonLazy();

    // The work behind the two start-up steps.
    c.Bind<IConfigFetchStart, ConfigFetchStart>().AsSingle();
    c.Bind<IFetchedConfigsApply, FetchedConfigsApply>().AsSingle();
}

}  // namespace Corvid::Configs
