#pragma once
// The game-flow components that scenes and templates can name.

#include "platform/engine/templates.h"

namespace Corvid::Flow {

// "SimpleSplash", "InitialSplash", "GameSceneChecker", "LoadingAnimation", "BuildVersionView",
// "VersionIndicator", "EnableSwitcher".
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Flow
