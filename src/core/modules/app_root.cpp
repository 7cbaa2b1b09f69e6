/*
 * Fires StartApp last, once the frame settings and the object's persistence are set.
 */
#include "core/modules/app_root.h"

#include "core/modules/app_context.h"

namespace Corvid {

void AppRoot::Start() {
    app->runInBackground = true;
    app->targetFrameRate = 60;
    scenes->DontDestroyOnLoad(Owner());
    signalBus->Fire(StartApp{});
}

}  // namespace Corvid
