#pragma once
// The two sources' wrappers and the choice between them, inside the module: the built-in texts
// (Resources) and the remote-config service (FirebaseRemoteConfigs).

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "configs/config_binding.h"
#include "configs/config_commands.h"
#include "configs/providers.h"
#include "platform/async.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace Corvid::Configs {

class ConfigCache;

// What this launch reads its configs from, decided when the module installs: the main and the
// backup provider (the choice is logged), a fetcher over each, and whether the cache stands in
// front of the main fetcher (CacheSettings, and only when the two sources differ).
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

namespace Corvid::Configs::Resources {

// The built-in texts: every text asset under the resource folder "Configs/", named by file name.
class ResourcesConfigWrapper final : public IConfigServiceWrapper {
public:
    explicit ResourcesConfigWrapper(const Platform::Resources& resources) : resources(resources) {}
    Task<> FetchAsync() override;
    bool ApplyFetched() override { return true; }
    std::vector<std::string> GetKeys(const std::string& configNamespace) override;
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string& configNamespace) override;
    void LogExceptionDetails(std::exception_ptr error) override;

private:
    const Platform::Resources& resources;
    std::vector<std::string> names;  // listing order
    std::unordered_map<std::string, std::string> values;
};

class ResourcesConfigs final : public IConfigServiceProvider {
public:
    explicit ResourcesConfigs(const Platform::Resources& resources) : resources(resources) {}
    std::string Name() const override { return "Resources Configs"; }
    int Priority() const override { return 0; }
    std::unique_ptr<IConfigServiceWrapper> CreateWrapper() override {
        return std::make_unique<ResourcesConfigWrapper>(resources);
    }

private:
    const Platform::Resources& resources;
};

}  // namespace Corvid::Configs::Resources

namespace Corvid::Configs::FirebaseRemoteConfigs {

using ClientFactory = std::function<std::shared_ptr<Platform::IRemoteConfigClient>()>;

// The remote source over the remote-config client. Without a client every fetch succeeds at once
// with no values. The fetch's end is handed back to the main thread.
class FirebaseRemoteConfigWrapper final : public IConfigServiceWrapper {
public:
    FirebaseRemoteConfigWrapper(const ClientFactory& defaultInstance, Platform::MainThreadDispatcher& mainThread);
    Task<> FetchAsync() override;
    bool ApplyFetched() override;
    std::vector<std::string> GetKeys(const std::string& configNamespace) override;
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string& configNamespace) override;
    void LogExceptionDetails(std::exception_ptr error) override;

    bool HasClient() const { return client != nullptr; }

private:
    std::shared_ptr<Platform::IRemoteConfigClient> client;
    Platform::MainThreadDispatcher& mainThread;
};

class FirebaseConfigsServiceProvider final : public IConfigServiceProvider {
public:
    FirebaseConfigsServiceProvider(ClientFactory defaultInstance, Platform::MainThreadDispatcher& mainThread)
        : defaultInstance(std::move(defaultInstance)), mainThread(mainThread) {}
    std::string Name() const override { return "Firebase Remote Configs"; }
    int Priority() const override { return 10; }
    std::unique_ptr<IConfigServiceWrapper> CreateWrapper() override {
        return std::make_unique<FirebaseRemoteConfigWrapper>(defaultInstance, mainThread);
    }

private:
    ClientFactory defaultInstance;
    Platform::MainThreadDispatcher& mainThread;
};

}  // namespace Corvid::Configs::FirebaseRemoteConfigs
