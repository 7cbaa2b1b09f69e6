#include "platform/di/resource_settings.h"

#include "platform/engine/engine.h"

namespace Platform {

const Resources& SettingsResources() { return Engine::Current().GetResources(); }

}  // namespace Platform
