#pragma once
// Discovery: the program's marked installer classes, in a fixed order, one fresh instance each,
// sorted by priority (stable), then filtered by build type and platform.

#include <functional>
#include <memory>
#include <vector>

#include "core/modules/module_installer.h"

namespace Corvid {

// The mark: an installer class listed here is discovered. The program lists its modules once.
class AutoInstalledModules {
public:
    using Factory = std::function<std::unique_ptr<IModuleInstaller>()>;

    template <class TInstaller>
    AutoInstalledModules& Add() {
        factories.push_back([] { return std::make_unique<TInstaller>(); });
        return *this;
    }
    AutoInstalledModules& Add(Factory factory) {
        factories.push_back(std::move(factory));
        return *this;
    }
    const std::vector<Factory>& Factories() const { return factories; }
    // The component types of every module in the list, active in this build or not.
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const;

private:
    std::vector<Factory> factories;
};

using ModuleList = std::vector<std::shared_ptr<IModuleInstaller>>;

class ModuleSearcher {
public:
    ModuleSearcher(const AutoInstalledModules& registry, AppEnvironment environment)
        : registry(registry), environment(environment) {}

    ModuleList FindAllModules() const;
    ModuleList FindActiveInCurrentBuild() const;
    ModuleList FindActiveModules() const;
    ModuleList FindActiveModulesInBuild() const { return FindActiveModules(); }

private:
    const AutoInstalledModules& registry;
    AppEnvironment environment;
};

}  // namespace Corvid
