#pragma once
// The debug modules:
//   "Corvid.DebugPanel" (every build) — the option lists and their router, the panel's controllers,
//     factory, tab settings and last-tab store; adds "Time Scale", "Panel alpha", "Visible debug button".
//   "Orvane.Debug" (development builds) — the overlays' controllers; adds "Visible FPS panel" and
//     "Visible device info panel".
//   "Game.LevelBased.Debug" (every build) — the level hot keys Alt+Ctrl+F, C and R.

#include "core/core.h"

namespace Platform {
class ComponentRegistry;
}

namespace Corvid::DebugPanel {

class DebugPanelInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.DebugPanel"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    // The panel's, its tabs' and the overlays' components (RegisterDebugComponents).
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;
};

class DebugInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Orvane.Debug"; }
    BuildType SupportedBuildType() const override { return BuildType::Debug; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
};

class LevelBasedDebugInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Game.LevelBased.Debug"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override {}
};

// Every component the panel's templates and the game scene name.
void RegisterDebugComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::DebugPanel
