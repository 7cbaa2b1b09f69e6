#pragma once
// The program as main() assembles it, over a fresh data folder, for benchmarks that measure the
// real scenes and the real bindings: whatever the installers bind, a benchmark gets, so a new
// dependency of a measured class cannot leave a benchmark behind.

#include <memory>
#include <optional>

#include "app/modules.h"
#include "app/scenes.h"
#include "flow/flow.h"
#include "game/splotter.h"
#include "platform/di.h"
#include "support/harness.h"

namespace Bench {

struct Program {
    explicit Program(bool autoplay = false)
        : assembly(test.Engine(), {Splotter::ProgramModules(), Corvid::AppEnvironment{}, "", std::nullopt, {autoplay, std::nullopt},
                                   std::make_shared<Orvane::Splotter::AutoPlayRecord>()}) {
        assembly.Start();
    }
    // The loader scene's container, which holds the game's bindings; none before it is up.
    Platform::DiContainer* Container() {
        auto* loader = test.Engine().Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        if (!loader) return nullptr;
        auto contexts = loader->FindComponents<Platform::SceneContext>();
        return contexts.empty() ? nullptr : &contexts.front()->Container();
    }
    bool InGame() {
        auto* active = test.Engine().Scenes().ActiveScene();
        return active && active->Name() == Corvid::Flow::Scenes::Game;
    }
    // Steps until `done()`; false if it is not after `limit` frames.
    template <class Done>
    bool StepUntil(Done done, int limit = 6000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Steps until the game scene is active and `T` is bound.
    template <class T>
    bool StepUntilBound(int limit = 6000) {
        return StepUntil([this] { return Container() && InGame() && Container()->HasBinding<T>(); }, limit);
    }
    void Step() { test.Engine().Step(Testing::TestEngine::FixedStep); }

    Testing::TestEngine test;  // its own fresh data folder
    Splotter::ProgramAssembly assembly;
};

}  // namespace Bench
