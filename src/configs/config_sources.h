#pragma once
// What this launch reads its configs from, decided when the module installs, and the two objects
// built over that choice. Kept out of the installer so that it stays a list of bindings.

#include <memory>
#include <optional>

#include "configs/config_binding.h"
#include "configs/config_cache.h"
#include "configs/providers.h"
#include "platform/di.h"

namespace Corvid::Configs {

// The main and the backup provider (the choice is logged), a fetcher over each, and whether the
// cache stands in front of the main fetcher (CacheSettings, and only when the two sources differ).
class ConfigSources {
public:
    ConfigSources(const ConfigServiceProviders& providers, const Platform::Resources& resources);

    // `given`: a harness's providers, used as they are. None: the built-in texts and the
    // remote-config service over the program's RemoteConfigSource (none bound or empty: no client).
    static std::shared_ptr<ConfigSources> Choose(const std::optional<ConfigServiceProviders>& given,
                                                 Platform::DiContainer& container);

    const ConfigFetchers& Fetchers() const { return fetchers; }
    // Primary: the cache or the remote fetcher; secondary: the built-in values.
    std::unique_ptr<BackedUpConfigApplier> CreateApplier(ConfigCache& cache, IConfigAnalyticsRouter& analytics) const;

private:
    ConfigFetchers fetchers;
    bool primaryIsCache = false;
};

// Factories for the two bindings that constructors cannot express: both are built over the choice.
std::unique_ptr<BackedUpConfigApplier> MakeConfigApplier(Platform::DiContainer& container);
std::unique_ptr<ConfigTypeFiller> MakeConfigTypeFiller(Platform::DiContainer& container);

}  // namespace Corvid::Configs
