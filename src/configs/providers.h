#pragma once
// The configuration sources: the built-in texts under "Configs/" and the remote-config service
// (their wrappers: config_sources.h). A provider names a source and makes its wrapper; the highest Priority is the main source, the
// lowest the backup (with one provider, it is both).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configs/config_fetcher.h"

namespace Platform {
class Resources;
}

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

// The built-in texts under the resource folder "Configs/", for a fetcher outside the module.
std::unique_ptr<IConfigServiceWrapper> BuiltInConfigTexts(const Platform::Resources& resources);

}  // namespace Corvid::Configs
