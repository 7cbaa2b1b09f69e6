#pragma once
// "Corvid.Saves": the save file, the save worker and scheduler, saved components.

#include "core/core.h"
#include "platform/di.h"
#include "platform/prefs.h"
#include "saves/save_context.h"

namespace Corvid::Saves {

// The "Enable saves" switch of the debug panel, on by default: off blocks saving with Debug, on lifts
// that block if it is there. Its state is kept in the preference store under its name (1 or 0).
class EnableSavesSwitch {
public:
    static constexpr const char* Name = "Enable saves";

    EnableSavesSwitch(SaveContext& context, Platform::PreferenceStore& store) : context(context), store(store) {}

    // Restores the stored state (default on) and applies it.
    void Init();
    void UpdateWith(bool on);
    bool Value() const { return value; }

private:
    SaveContext& context;
    Platform::PreferenceStore& store;
    bool value = true;
};

class SavesInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Saves"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

    // Development builds add the "Enable saves" switch; the release build's debug panel keeps none.
    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(EnableSavesSwitch& toggle, AppEnvironment& environment) {
            this->toggle = &toggle;
            this->environment = &environment;
        }
        void Prepare() override;

    private:
        EnableSavesSwitch* toggle = nullptr;
        AppEnvironment* environment = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Saves
