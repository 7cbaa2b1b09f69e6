#pragma once
// The engine's parts in a container, installed first so every module's services can take them
// through their constructors: the scene manager, resources, application (version, data folder),
// frame time, the main-thread dispatcher, the worker pool, the end-of-frame queue, the preference store, the template
// builder, the tween factories, the async clock, the input system, the screen, the main camera, haptics, the data folder as a value, the device's language, the analytics services' stand-ins over
// that folder, the storage sync that says when its writes are durable, the wall clock and the local-notification stand-in that fires by it.

#include <memory>

#include "platform/di/scene_context.h"

namespace Platform {

class Engine;
class IUtcClock;

class PlatformInstaller final : public IInstaller {
public:
    // `clock`: the wall clock; none is the system's. Tests give one they move themselves.
    PlatformInstaller(Engine& engine, TemplateBuilder& templates, std::shared_ptr<IUtcClock> clock = nullptr);
    void InstallBindings(DiContainer& container) override;

private:
    Engine& engine;
    TemplateBuilder& templates;
    std::shared_ptr<IUtcClock> clock;
};

}  // namespace Platform
