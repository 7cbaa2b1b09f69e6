#pragma once
// The engine's parts in a container, installed first so every module's services can take them
// through their constructors: the scene manager, resources, application (version, data folder),
// frame time, the main-thread dispatcher, the worker pool, the end-of-frame queue, the preference store, the template
// builder, the data folder as a value, the device's language and the analytics services' stand-ins over that folder.

#include "platform/di/scene_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/templates.h"

namespace Platform {

class PlatformInstaller final : public IInstaller {
public:
    PlatformInstaller(Engine& engine, TemplateBuilder& templates) : engine(engine), templates(templates) {}
    void InstallBindings(DiContainer& container) override;

private:
    Engine& engine;
    TemplateBuilder& templates;
};

}  // namespace Platform
