/*
 * Installer of the core module, placed early in the module order.
 */
#pragma once

#include "core/modules/module_installer.h"

namespace Corvid {

// "Corvid.Core": declares StartApp.
class CoreInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Core"; }
    // Value 5 sorts ahead of High (10), Simple (100) and Low (1000).
    Corvid::Priority GetPriority() const override { return Priority::Highest; }
    void InstallBindings() override;
    // "AppRoot".
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;
};

}  // namespace Corvid
