#pragma once
// "Corvid.Localization": the L10n, its settings, the switch panel's entries and the signals; the
// start-up hook reads the kit and loads the chosen language's texts.

#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "localization/l10n.h"
#include "platform/di.h"

namespace Platform {
class ComponentRegistry;
}

namespace Corvid::Localization {

class LocalizationInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Localization"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;
    // RegisterLocalizationComponents.
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;

    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(L10n& given) { l10n = &given; }
        void Prepare() override;

    private:
        L10n* l10n = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

// "LocalizedText", "LoadingTipView", "LocalizedFontsView", "OpenLocalizationSwitchButton",
// "LocalizationHint", "LocalizationItemView" and the "LocalizationSwitchPanel" window.
void RegisterLocalizationComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Localization
