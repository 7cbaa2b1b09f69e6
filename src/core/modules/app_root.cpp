#include "core/modules/app_root.h"

#include "core/modules/app_context.h"
#include "platform/engine/engine.h"

namespace Corvid {

void AppRoot::Start() {
    auto& engine = Platform::Engine::Current();
    engine.App().runInBackground = true;
    engine.App().targetFrameRate = 60;
    engine.Scenes().DontDestroyOnLoad(Owner());
    if (signalBus) signalBus->Fire(StartApp{});
}

}  // namespace Corvid
