/*
 * Decides at install time where configs are read from. Choose takes the caller's providers or
 * builds the default pair, and the constructor turns the chosen main and backup into one fetcher
 * each. CreateApplier later puts either the cache or the remote fetcher ahead of the local one. It
 * passes raw pointers, so the fetchers and the cache must outlive the applier.
 */
#include "configs/config_sources.h"

#include "configs/config_cache.h"
#include "configs/configs_module_installer.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace Corvid::Configs {

namespace {

// A settings asset that fails to load counts as cache off and is logged, so the sources can still
// be built.
bool IsCacheEnabled(const Platform::Resources& resources) {
    try {
        return Platform::LoadSettingsAsset<CacheSettings>(resources, CacheSettings::Path)->IsCacheEnabled();
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("Config cache off: ") + e.what());
        return false;
    }
}

ConfigServiceProviders DefaultProviders(Platform::DiContainer& container) {
    std::string source;
    if (auto* configured = container.TryResolve<RemoteConfigSource>()) source = configured->source;
    if (!source.empty())
        Platform::Log::Info("Remote configs from " + Platform::DescribeRemoteConfigSource(source));
    // The factories run after this function has returned, so they capture pointers to the resolved
    // services and a copy of the source text, not references to locals.
    auto* resources = &container.Resolve<Platform::Resources>();
    auto* dispatcher = &container.Resolve<Platform::MainThreadDispatcher>();
    return ConfigServiceProviders()
        .Add([resources] { return std::make_unique<Resources::ResourcesConfigs>(*resources); })
        .Add([source, dispatcher] {
            return std::make_unique<FirebaseRemoteConfigs::FirebaseConfigsServiceProvider>(
                [source] { return Platform::RemoteConfigClient::DefaultInstance(source); }, *dispatcher);
        });
}

}  // namespace

ConfigSources::ConfigSources(const ConfigServiceProviders& providers, const Platform::Resources& resources) {
    // With a single provider, main and backup are one object; CreateWrapper then runs on it twice,
    // and each fetcher gets its own wrapper.
    auto chosen = ChooseProviders(providers);
    // The backup source holds the built-in values, the main one is the remote fetch.
    fetchers = {std::make_shared<ConfigFetcher>(chosen.backup->CreateWrapper()),
                std::make_shared<ConfigFetcher>(chosen.main->CreateWrapper())};
    // Sources are compared by name. When they match, the cache stays off and the settings asset is
    // not even read.
    const bool sameSource = chosen.main->Name() == chosen.backup->Name();
    primaryIsCache = !sameSource && IsCacheEnabled(resources);
}

std::shared_ptr<ConfigSources> ConfigSources::Choose(const std::optional<ConfigServiceProviders>& given,
                                                     Platform::DiContainer& container) {
    auto& resources = container.Resolve<Platform::Resources>();
    return std::make_shared<ConfigSources>(given ? *given : DefaultProviders(container), resources);
}

std::unique_ptr<BackedUpConfigApplier> ConfigSources::CreateApplier(ConfigCache& cache, IConfigAnalyticsRouter& analytics) const {
    // The cache is also passed as the last argument, whether or not it is the primary.
    IConfigProvider* primary = primaryIsCache ? static_cast<IConfigProvider*>(&cache) : fetchers.remote.get();
    return std::make_unique<BackedUpConfigApplier>(primary, fetchers.local.get(), &analytics, &cache);
}

std::unique_ptr<BackedUpConfigApplier> MakeConfigApplier(Platform::DiContainer& c) {
    return c.Resolve<ConfigSources>().CreateApplier(c.Resolve<ConfigCache>(), c.Resolve<IConfigAnalyticsRouter>());
}

std::unique_ptr<ConfigTypeFiller> MakeConfigTypeFiller(Platform::DiContainer& c) {
    return std::make_unique<ConfigTypeFiller>(ConfigPropertyFillerFactory(c.Resolve<BackedUpConfigApplier>(), c.Resolve<Parser>()));
}

}  // namespace Corvid::Configs
