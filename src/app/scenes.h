#pragma once
// The program's scenes: "Splash", "Loader" and "Game", built from resources/Scenes/ through the
// registry of every component type they may name.

#include <functional>
#include <memory>
#include <vector>

#include "platform/di/scene_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/templates.h"

namespace Splotter {

using InstallerList = std::vector<std::unique_ptr<Platform::IInstaller>>;

// `loaderInstallers` makes the installers of the start-up scene's container ("SceneContext").
Platform::ComponentRegistry ProgramComponents(std::function<InstallerList()> loaderInstallers);

// Registers the three scenes with the engine; `templates` must outlive the engine's scene loads.
void RegisterProgramScenes(Platform::Engine& engine, const Platform::TemplateBuilder& templates);

}  // namespace Splotter
