#pragma once
// Dependency injection: the container and its bindings, settings assets from resources, a scene's
// container (SceneContext), the installer of the engine's parts (PlatformInstaller) and the signal bus.

#include "platform/di/container.h"
#include "platform/di/platform_installer.h"
#include "platform/di/resource_settings.h"
#include "platform/di/scene_context.h"
#include "platform/di/signal_bus.h"
