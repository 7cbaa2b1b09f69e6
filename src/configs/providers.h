#pragma once
// The configuration sources: the built-in texts under "Configs/" and the remote-config service.
// A provider names a source and makes its wrapper; the highest Priority is the main source, the
// lowest the backup (with one provider, it is both).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configs/config_fetcher.h"
#include "platform/async.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace Corvid::Configs {

class IConfigServiceProvider {
public:
    virtual ~IConfigServiceProvider() = default;
    virtual std::string Name() const = 0;
    virtual int Priority() const = 0;
    virtual std::unique_ptr<IConfigServiceWrapper> CreateWrapper() = 0;
};

// The providers the module chooses from, in discovery order.
class ConfigServiceProviders {
public:
    using Factory = std::function<std::unique_ptr<IConfigServiceProvider>()>;
    ConfigServiceProviders& Add(Factory factory) {
        factories.push_back(std::move(factory));
        return *this;
    }
    std::vector<std::unique_ptr<IConfigServiceProvider>> CreateAll() const;

private:
    std::vector<Factory> factories;
};

struct ChosenProviders {
    std::shared_ptr<IConfigServiceProvider> main;
    std::shared_ptr<IConfigServiceProvider> backup;
};

// Throws "No service providers for Corvid.Configs. ..." when there is none; logs the choice.
ChosenProviders ChooseProviders(const ConfigServiceProviders& providers);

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
