#pragma once
// "Game.LevelBased": the level framework's signals and services.

#include "core/core.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Levels {

class LevelBasedInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Game.LevelBased"; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;

    class Initializer final : public Corvid::IModuleInitializer {
    public:
        void Prepare() override {}
    };
};

// The level framework's component types for templates and scenes: the area root, the level parents,
// the loop's windows, the level label and the pause button.
void RegisterLevelComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
