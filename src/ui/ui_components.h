#pragma once
// The faders and widgets that window templates and scenes name, with their authored fields.

namespace Platform {
class ComponentRegistry;
}

namespace Corvid::Ui {

void RegisterUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Ui
