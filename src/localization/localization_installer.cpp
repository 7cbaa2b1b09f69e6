/*
 * Wires localization into the game: bindings and signals, start-up loading, a check of the
 * resources, and the component names that templates use. InstallBindings() sets up the container,
 * and the Initializer later fills the L10n instance. FindModuleErrors() reads the settings and the
 * kit by itself, without going through L10n, so a problem can be reported with advice on how to
 * mend it.
 */
#include "localization/localization_installer.h"

#include <nlohmann/json.hpp>

#include "localization/localized_components.h"
#include "localization/switch_panel.h"
#include "platform/engine.h"
#include "ui/ui.h"

namespace Corvid::Localization {

void LocalizationInstaller::InstallBindings() {
    Container().Bind<LocalizationSettings>().FromResourceSettings();
    Container().Bind<L10n>().AsSingle();
    Container().Bind<LocalizationItemFactory>().AsSingle();
    // The signal bus is resolved here, so it has to be bound before this installer runs.
    auto& bus = Container().Resolve<Platform::SignalBus>();
    bus.DeclareSignal<OpenLocalizationSwitchPanel>();
    bus.DeclareSignal<LocalizationSwitched>();
    Container().BindSignalToCommand<OpenLocalizationSwitchPanel>().To<OpenLocalizationSwitchPanelCommand>();
}

void LocalizationInstaller::Initializer::Prepare() {
    // The order matters: PrepareLocalization() builds its table from the rows that Initialize()
    // reads, and run first it would find no columns.
    l10n->Initialize();
    l10n->PrepareLocalization();
}

// Stops at the first problem, so a missing settings asset hides a missing kit until it is added.
std::vector<ModuleVerificationResult> LocalizationInstaller::FindModuleErrors() {
    auto& resources = Container().Resolve<Platform::Resources>();
    if (!resources.Find("Settings/LocalizationSettings"))
        return {ModuleVerificationResult::HasError(
            "LocalizationSettings asset is missing: add resources/Settings/LocalizationSettings.json listing the "
            "languages, e.g. {\"Items\": [{\"Language\": \"English\"}]} (resources are read at start-up; no rebuild needed)")};
    try {
        // Loaded only to see whether it throws; the result is dropped. An unknown language name is
        // one such failure, as from_json throws on it.
        Platform::LoadSettingsAsset<LocalizationSettings>(resources, "Settings/LocalizationSettings");
    } catch (const std::exception& e) {
        return {ModuleVerificationResult::HasError(std::string("LocalizationSettings asset does not load: ") + e.what())};
    }
    // Tests only that the text loads. A kit without rows passes here and is logged by
    // L10n::Initialize().
    if (!resources.LoadText(L10n::LockitName))
        return {ModuleVerificationResult::HasError(
            "Can not load Localization Kit file. Ensure that you have Lockit.csv file under Resources folder")};
    return {ModuleVerificationResult::NoErrors()};
}

void LocalizationInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts&) const {
    RegisterLocalizationComponents(registry);
}

// The strings are what templates refer to, so renaming one means changing the templates that name
// it.
void RegisterLocalizationComponents(Platform::ComponentRegistry& registry) {
    registry.Register<LocalizedText>("LocalizedText").Field("key", &LocalizedText::key).Ref("text", &LocalizedText::text);
    registry.Register<LoadingTipView>("LoadingTipView").Ref("text", &LoadingTipView::text);
    registry.Register<LocalizedFontsView>("LocalizedFontsView").Field("fonts", &LocalizedFontsView::fonts);
    registry.Register<OpenLocalizationSwitchButton>("OpenLocalizationSwitchButton")
        .Ref("icon", &OpenLocalizationSwitchButton::icon)
        .Ref("languageName", &OpenLocalizationSwitchButton::languageName)
        .Ref("button", &OpenLocalizationSwitchButton::button);
    registry.Register<LocalizationHint>("LocalizationHint").Field("localizationKeyHint", &LocalizationHint::localizationKeyHint);
    registry.Register<LocalizationItemView>("LocalizationItemView")
        .Ref("label", &LocalizationItemView::label)
        .Ref("icon", &LocalizationItemView::icon)
        .Ref("button", &LocalizationItemView::button);
    Ui::RegisterWindow<LocalizationSwitchPanel>(registry, "LocalizationSwitchPanel")
        .ObjectRef("panel", &LocalizationSwitchPanel::panel)
        .Field("itemSpacing", &LocalizationSwitchPanel::itemSpacing);
}

}  // namespace Corvid::Localization
