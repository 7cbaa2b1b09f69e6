/*
 * Binds the routine runner, behind its interface, and the application events tracker, each as a
 * single component on a new object.
 */
#include "core/utils/utils_installer.h"

#include "core/utils/coroutine_runner.h"
#include "tools/tools.h"

namespace Corvid {

void UtilsInstaller::InstallBindings() {
    Container().Bind<ICoroutineProvider, CoroutineProvider>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    Container().Bind<Utils::ApplicationEventsTracker>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
}

}  // namespace Corvid
