#pragma once
// "Corvid.Saves": the save file, the save worker and scheduler, saved components.

#include "core/core.h"
#include "platform/di.h"
#include "saves/enable_saves_switch.h"
#include "saves/save_context.h"

namespace Corvid::Saves {

class SavesInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Saves"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Saves
