#pragma once
// The game-flow components that scenes and templates can name.

#include "platform/async.h"
#include "platform/engine.h"

namespace Corvid::Flow {

// "SimpleSplash", "InitialSplash", "LoadingAnimation". The version label ("BuildVersionView") and the
// stored switch are the shared tools' (Orvane::Tools::RegisterToolsComponents). `scenes` and `frames`
// are for the first scene's hand-over, which runs before any container exists.
void RegisterFlowComponents(Platform::ComponentRegistry& registry, Platform::SceneManager& scenes, Platform::AsyncClock frames);

}  // namespace Corvid::Flow
