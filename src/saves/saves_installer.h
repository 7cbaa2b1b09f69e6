#pragma once
// "Corvid.Saves": the save file, the save worker and scheduler, saved components.

#include "core/core.h"
#include "platform/di.h"
#include "saves/save_context.h"

namespace Corvid::DebugOptions {
class DebugOptionsRouter;
}

namespace Corvid::Saves {

// What the "Enable saves" switch of the debug panel does: off blocks saving with Debug, on lifts that
// block if it is there. The switch itself (its stored state, on by default) is a debug option.
class EnableSavesSwitch {
public:
    static constexpr const char* Name = "Enable saves";

    explicit EnableSavesSwitch(SaveContext& context) : context(context) {}

    void Apply(bool on);

private:
    SaveContext& context;
};

class SavesInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Saves"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

    // Adds the "Enable saves" switch; the release build's option lists keep none, so it stays inert.
    // The option router belongs to the debug panel's module: a container without it (a harness of
    // a few modules) gets no switch, rather than a start-up that stops at this hook.
    class Initializer final : public IModuleInitializer, public Platform::IInjectable {
    public:
        void InjectFrom(Platform::DiContainer& container) override;
        void Inject(EnableSavesSwitch& toggle, DebugOptions::DebugOptionsRouter& router) {
            this->toggle = &toggle;
            this->router = &router;
        }
        void Prepare() override;

    private:
        EnableSavesSwitch* toggle = nullptr;
        DebugOptions::DebugOptionsRouter* router = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Saves
