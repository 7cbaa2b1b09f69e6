#pragma once
// The windows and localization modules installed over the shipped resources, with a local UI root in
// the persistent scene, the device's locale variables of the test's choosing and a data folder that
// can outlive one launch. The start-up hook has run (the texts are loaded) unless the test runs it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/core.h"
#include "localization/localization.h"
#include "localization/switch_panel.h"
#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/render.h"
#include "support/harness.h"
#include "ui/ui.h"

namespace LocalizationTesting {

using namespace Corvid::Localization;
using Environment = std::map<std::string, std::string>;  // the device's locale variables

class LocalizationApp {
public:
    explicit LocalizationApp(Environment environment = {{"LANG", "en_US.UTF-8"}},
                           std::optional<std::filesystem::path> data = std::nullopt, bool started = true)
        : test(Platform::Resources::DefaultRoot(), std::move(data)), templates(registry, test.Engine().GetResources()) {
        Testing::RegisterPresentationTypes(registry);
        Corvid::Ui::RegisterUiComponents(registry);
        RegisterLocalizationComponents(registry);

        auto& engine = test.Engine();
        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::Resources>().FromInstance(engine.GetResources());
        container.Bind<Platform::SceneManager>().FromInstance(engine.Scenes());
        container.Bind<Platform::PreferenceStore>().FromInstance(engine.Prefs());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(engine));
        container.Bind<Platform::SignalBus>().AsSingle();
        container.Bind<Platform::IDeviceLanguage, Platform::EnvironmentDeviceLanguage>().FromInstance(
            std::make_shared<Platform::EnvironmentDeviceLanguage>(Platform::FixedEnvironment(std::move(environment))));
        Install(ui);
        Install(localization);
        container.Start();
        if (started) RunStartUpHook();
    }

    // What StartModulesCommand does with the module's hook.
    void RunStartUpHook() {
        auto hook = localization.ModuleInitializer();
        dynamic_cast<Platform::IInjectable&>(*hook).InjectFrom(container);
        hook->Prepare();
    }

    // A local root, injected as a scene's components are.
    Corvid::Ui::UiRoot& AddRoot() {
        auto& object = templates.Instantiate(
            nlohmann::json{{"name", "Root"},
                           {"components", {{{"type", "Canvas"}}, {{"type", "UiRoot"}, {"windowsParent", "Root/Windows"}, {"popUpsParent", "Root/PopUps"}}}},
                           {"children", {{{"name", "Windows"}}, {{"name", "PopUps"}}}}},
            test.Engine().Scenes().Persistent());
        Platform::InjectGameObject(container, object);
        return *object.GetComponent<Corvid::Ui::UiRoot>();
    }

    // An object made from `json` in the persistent scene, injected; it wakes with the next frame.
    Platform::GameObject& Make(const nlohmann::json& json) {
        auto& object = templates.Instantiate(json, test.Engine().Scenes().Persistent());
        Platform::InjectGameObject(container, object);
        return object;
    }

    L10n& Localization() { return container.Resolve<L10n>(); }
    Platform::SignalBus& Bus() { return container.Resolve<Platform::SignalBus>(); }
    Corvid::Ui::UiBuilder& Builder() { return container.Resolve<Corvid::Ui::UiBuilder>(); }
    // The open switch panels, oldest first.
    std::vector<LocalizationSwitchPanel*> Panels() {
        std::vector<LocalizationSwitchPanel*> out;
        for (auto* window : Builder().CurrentWindows())
            if (auto* panel = dynamic_cast<LocalizationSwitchPanel*>(window)) out.push_back(panel);
        return out;
    }

    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Corvid::AppContainer container;
    Corvid::Ui::UiInstaller ui;
    LocalizationInstaller localization;

private:
    void Install(Corvid::ModuleInstaller& module) {
        module.SetContainer(container);
        module.InstallBindings();
    }
};

}  // namespace LocalizationTesting
