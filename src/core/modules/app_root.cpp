/*
 * Registers AppRoot by name and, when it starts, applies the application settings and scene
 * persistence before anything bound to StartApp can run.
 */
#include "core/modules/app_root.h"

#include "core/modules/app_context.h"
#include "core/modules/core_components.h"

namespace Corvid {

void RegisterCoreComponents(Platform::ComponentRegistry& registry) { registry.Register<AppRoot>("AppRoot"); }

void AppRoot::Start() {
    app->runInBackground = true;
    app->targetFrameRate = 60;
    scenes->DontDestroyOnLoad(Owner());
    signalBus->Fire(StartApp{});
}

}  // namespace Corvid
