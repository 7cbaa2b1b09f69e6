/*
 * Declares the installer that binds the level services and command rows and hands the component
 * types to the registry.
 */
#pragma once
// "Game.LevelBased": the level framework's signals and services.

#include "core/core.h"
#include "level/level_module.h"

namespace Orvane::Levels {

class LevelBasedInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Game.LevelBased"; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;

    class Initializer final : public Corvid::IModuleInitializer {
    public:
        // Empty because this module's work is done in InstallBindings and RegisterComponents.
        void Prepare() override {}
    };
};

}  // namespace Orvane::Levels
