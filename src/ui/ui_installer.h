#pragma once
// "Corvid.Ui": the window builder, which is also the program's answer to "is any window open", and
// the icon registry.

#include <string>

#include "core/core.h"
#include "platform/engine.h"
#include "ui/windows/window.h"

namespace Corvid::Ui {

class UiInstaller final : public Corvid::ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Ui"; }
    void InstallBindings() override;
    // RegisterUiComponents.
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts& parts) const override;
};

// "UiRoot", "UiBackground", "InfoPopUp" and every fader and widget, for scenes and templates to
// name; windows made by the builder are injected by it.
void RegisterUiComponents(Platform::ComponentRegistry& registry);

// A window class by type name with the field every window template may carry, "showBackground";
// the caller adds the class's own fields.
template <class T>
Platform::ComponentRegistry::TypeBuilder<T> RegisterWindow(Platform::ComponentRegistry& registry, const std::string& type) {
    static_assert(std::is_base_of_v<Window<>, T>, "Windows derive from Window<>");
    return registry.Register<T>(type).Set("showBackground", [](T& window, const nlohmann::json& j, Platform::TemplateContext&) {
        Platform::ReadField(j, window.showBackground);
    });
}

}  // namespace Corvid::Ui
