#pragma once
// The core's components, registered by name for the scenes' templates (AppRoot: app_root.h).

namespace Platform {
class ComponentRegistry;
}

namespace Corvid {

void RegisterCoreComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid
