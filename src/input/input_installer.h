#pragma once
// "Orvane.Input": the input provider, the joystick, the debug hot keys and the input settings.

#include "core/core.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Input {

class InputInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Orvane.Input"; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    // RegisterInputComponents.
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;

    class Initializer final : public Corvid::IModuleInitializer {
    public:
        void Prepare() override {}
    };
};

// The input components that scenes name (the input logger, the joystick view), with their fields.
void RegisterInputComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Input
