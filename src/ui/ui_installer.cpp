/*
 * Connects the window layer to the program in two steps: bindings for the container, and component
 * types for the registry. Registration goes through one free function, so it can also be done
 * without an installer.
 */
#include "ui/ui_installer.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "ui/ui_components.h"
#include "ui/widgets/icons.h"
#include "ui/windows/info_pop_up.h"
#include "ui/windows/ui_builder.h"
#include "ui/windows/ui_root.h"

namespace Corvid::Ui {

void UiInstaller::InstallBindings() {
    // A single builder answers for both its own type and IWindowsChecker, so users of either see
    // the same windows.
    Container().Bind<UiBuilder, IWindowsChecker, UiBuilder>().AsSingle();
    Container().Bind<Orvane::Ui::Icons>().AsSingle();  // modules register their icon sets on it
}

// The component parts go unused, since these types are registered without them.
void UiInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const {
    RegisterUiComponents(registry);
}

void RegisterUiComponents(Platform::ComponentRegistry& registry) {
    registry.Register<UiRoot>("UiRoot")
        .ObjectRef("windowsParent", &UiRoot::windowsParent)
        .ObjectRef("popUpsParent", &UiRoot::popUpsParent)
        .Field("rootType", &UiRoot::type)  // "type" names the component itself
        .Field("back", &UiRoot::back);
    registry.Register<UiBackground>("UiBackground");
    RegisterWindow<InfoPopUp>(registry, "InfoPopUp")
        .Ref("text", &InfoPopUp::text)
        .Field("lifetime", &InfoPopUp::lifetime);
    // Adds the faders and widgets, so callers need only this one function for the whole layer.
    RegisterWidgetComponents(registry);
}

}  // namespace Corvid::Ui
