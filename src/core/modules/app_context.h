#pragma once
// Start-up of the container: find the active modules, order, verify and install them.

#include <memory>
#include <vector>

#include "core/modules/module_searcher.h"
#include "core/modules/modules_verifier.h"
#include "platform/di.h"

namespace Corvid {

struct StartApp {};

// The start-up hooks of the active modules, in module order (absent ones skipped).
class ContextInstallersHolder {
public:
    explicit ContextInstallersHolder(const ModuleList& modules);
    std::vector<std::shared_ptr<IModuleInitializer>> ModuleInitializers() const { return initializers; }

private:
    std::vector<std::shared_ptr<IModuleInitializer>> initializers;
};

// The start-up scene's installer.
class AppContext final : public Platform::IInstaller {
public:
    AppContext(const AutoInstalledModules& registry, AppEnvironment environment)
        : registry(registry), environment(environment) {}

    void InstallBindings(Platform::DiContainer& container) override;

private:
    const AutoInstalledModules& registry;
    AppEnvironment environment;
};

}  // namespace Corvid
