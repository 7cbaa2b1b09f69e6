#include "core/utils/utils_installer.h"

#include "tools/tools.h"

namespace Corvid {

void UtilsInstaller::InstallBindings() {
    Container().Bind<Utils::ApplicationEventsTracker>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
}

}  // namespace Corvid
