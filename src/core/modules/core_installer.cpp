/*
 * Declares StartApp on the signal bus, which AppContext binds before installing any module.
 */
#include "core/modules/core_installer.h"

#include "core/modules/app_context.h"

namespace Corvid {

void CoreInstaller::InstallBindings() { Container().Resolve<Platform::SignalBus>().DeclareSignal<StartApp>(); }

}  // namespace Corvid
