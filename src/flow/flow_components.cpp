/*
 * Registers the flow components by name, so scene data can create them and fill in
 * LoadingAnimation's text reference and timing.
 */
#include "flow/flow_components.h"

#include <nlohmann/json.hpp>

#include "flow/splash.h"
#include "flow/views.h"

namespace Corvid::Flow {

void RegisterFlowComponents(Platform::ComponentRegistry& registry, Platform::SceneManager& scenes, Platform::AsyncClock frames) {
    registry.Register<SimpleSplash>("SimpleSplash");
    // The factory keeps `scenes` by reference, so the manager must outlive it; each InitialSplash
    // gets its own clock copy.
    registry.Register<InitialSplash>("InitialSplash", [&scenes, frames](const nlohmann::json&) {
        return std::make_unique<InitialSplash>(scenes, frames);
    });
    registry.Register<LoadingAnimation>("LoadingAnimation")
        .Ref("loadingText", &LoadingAnimation::loadingText)
        .Field("animationDelay", &LoadingAnimation::animationDelay)
        .Field("maxDotsCount", &LoadingAnimation::maxDotsCount);
}

}  // namespace Corvid::Flow
