#pragma once
// The faders and widgets that window templates and scenes name, with their authored fields; part
// of RegisterUiComponents, which is what the program calls.

namespace Platform {
class ComponentRegistry;
}

namespace Corvid::Ui {

void RegisterWidgetComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Ui
