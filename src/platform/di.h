#pragma once
// Dependency injection: the container and its bindings, settings assets from resources, a scene's
// container (SceneContext), the installer of the engine's parts (PlatformInstaller) and the signal bus.
//
// Rules: the container fills the widest constructor whose parameters are all references, from the
// extra arguments first, then the bindings; a single instance is shared per implementation class.
// IInitializable/ITickable/IDisposable run in registration order after the NonLazy objects. The bus
// delivers synchronously in subscription order.
// FromResourceSettings() loads at bind time, so a broken asset fails its module's installation, logged.

#include "platform/di/container.h"
#include "platform/di/platform_installer.h"
#include "platform/di/resource_settings.h"
#include "platform/di/scene_context.h"
#include "platform/di/signal_bus.h"
