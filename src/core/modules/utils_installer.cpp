/*
 * Binds the application events tracker on an object of its own and passes the engine's parts on to
 * the shared tools' component registration.
 */
#include "core/modules/utils_installer.h"

#include "tools/tools.h"

namespace Corvid {

void UtilsInstaller::InstallBindings() {
    Container().Bind<Utils::ApplicationEventsTracker>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
}

void UtilsInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const {
    Orvane::Tools::RegisterToolsComponents(registry, parts.prefs, parts.app, parts.scenes, parts.time);
}

}  // namespace Corvid
