#pragma once

#include "core/modules/module_installer.h"

namespace Corvid {

// "Corvid.Utils": the application events tracker, on its own persistent object.
class UtilsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Utils"; }
    void InstallBindings() override;
    // The shared tools' components (Orvane::Tools::RegisterToolsComponents).
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;
};

}  // namespace Corvid
