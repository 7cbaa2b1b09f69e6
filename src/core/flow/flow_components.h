#pragma once
// The game-flow components that scenes and templates can name.

#include "platform/engine/templates.h"

namespace Corvid::Flow {

// "SimpleSplash", "InitialSplash", "GameSceneChecker", "LoadingAnimation", "BuildVersionView". The
// version label and the stored switch are the shared tools' (Orvane::Tools::RegisterToolsComponents).
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Flow
