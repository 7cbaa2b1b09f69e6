#pragma once
// "Corvid.Configs": the sources, the two fetchers, the cache, the A/B-test router and the records.

#include <optional>
#include <string>

#include "configs/config_binding.h"
#include "configs/config_commands.h"
#include "configs/providers.h"
#include "core/core.h"
#include "platform/di.h"

namespace Corvid::Configs {

// Whether the cache stands in front of the remote fetcher; "Settings/CacheSettings" in the resources.
struct CacheSettings : Platform::SettingsAsset {
    static constexpr const char* Path = "Settings/CacheSettings";
    bool isCacheEnabled = false;
    bool IsCacheEnabled() const { return isCacheEnabled; }
};
CORVID_CONFIG_JSON(CacheSettings, isCacheEnabled)

// Where the remote parameters come from (`--remote-config URL|FILE`); empty: no remote client.
// The program binds one before the modules install.
struct RemoteConfigSource {
    std::string source;
};

class ConfigsModuleInstaller final : public ModuleInstaller {
public:
    // `records`: the program's config record classes. `providers`: the sources to choose from; by
    // default the built-in texts and the remote-config service. `clock`: what the wait for the
    // remote fetch runs on; by default the wall clock.
    explicit ConfigsModuleInstaller(AutoConfigurables records = {},
                                    std::optional<ConfigServiceProviders> providers = std::nullopt,
                                    std::shared_ptr<IConfigWaitClock> clock = std::make_shared<SteadyWaitClock>())
        : records(std::move(records)), providers(std::move(providers)), clock(std::move(clock)) {}

    std::string Name() const override { return "Corvid.Configs"; }
    Corvid::Priority GetPriority() const override { return Priority::High; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    class Initializer final : public IModuleInitializer {
    public:
        void Prepare() override {}
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;

private:
    ConfigServiceProviders DefaultProviders();

    AutoConfigurables records;
    std::optional<ConfigServiceProviders> providers;
    std::shared_ptr<IConfigWaitClock> clock;
};

}  // namespace Corvid::Configs
