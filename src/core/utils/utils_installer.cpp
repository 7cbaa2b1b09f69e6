#include "core/utils/utils_installer.h"

#include "core/utils/coroutine_provider.h"

namespace Corvid {

void UtilsInstaller::InstallBindings() {
    Container().Bind<ICoroutineProvider, CoroutineProvider>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
}

}  // namespace Corvid
