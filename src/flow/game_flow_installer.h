#pragma once
// "Game.Flow": the start-up table. StartApp runs its steps strictly one after the other.

#include "core/core.h"

namespace Corvid::Flow {

class GameFlowInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Game.Flow"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    // The splash and loading components (RegisterFlowComponents).
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;

    class GameFlowInitializer final : public IModuleInitializer {
    public:
        void Prepare() override {}
    };
};

}  // namespace Corvid::Flow
