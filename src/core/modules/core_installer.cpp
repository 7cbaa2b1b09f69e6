/*
 * Declares the StartApp signal on the container's bus and hands component registration to the
 * core's own function, which needs no engine parts.
 */
#include "core/modules/core_installer.h"

#include "core/modules/app_context.h"
#include "core/modules/app_root.h"
#include "core/modules/core_components.h"
#include "platform/engine.h"

namespace Corvid {

void CoreInstaller::InstallBindings() { Container().Resolve<Platform::SignalBus>().DeclareSignal<StartApp>(); }

void CoreInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts&) const {
    RegisterCoreComponents(registry);
}

}  // namespace Corvid
