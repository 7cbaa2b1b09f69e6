#pragma once
// "Game.LevelBased" as the program sees it: a module list entry and the module's component types.
// The installer's class stays in level_based_installer.h, so naming the module pulls nothing of core.

#include <memory>

namespace Corvid {
class IModuleInstaller;
}
namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Levels {

// The module's installer, for the program's module list (`.Add(LevelBasedModule)`).
std::unique_ptr<Corvid::IModuleInstaller> LevelBasedModule();

// The level framework's component types for templates and scenes: the area root, the level parents,
// the loop's windows, the level label and the pause button.
void RegisterLevelComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Levels
