#pragma once
// The whole program booted in a test engine, as main() does it: "Splash" hands over to "Loader",
// whose container holds every module of the shipped build, optionally with a remote config source.

#include <memory>
#include <optional>
#include <string>

#include "app/modules.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "core/flow/flow.h"
#include "support/harness.h"

namespace FlowTests {

class ProgramBoot {
public:
    // `remoteConfig`: what `--remote-config` would name (empty: none); `modules`: the program's, or
    // more; `startLevel`: what `--level` would say.
    explicit ProgramBoot(Testing::TestEngine& test, std::string remoteConfig = "",
                         Corvid::AutoInstalledModules modules = Splotter::ProgramModules(), std::optional<int> startLevel = {})
        : test(test),
          modules(std::move(modules)),
          program(test.Engine(), {this->modules, Corvid::AppEnvironment{}, remoteConfig, startLevel}) {
        program.Start();
    }

    // The start-up container, once "Loader" is in; null before.
    Platform::DiContainer* Container() {
        auto* loader = test.Engine().Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        if (!loader) return nullptr;
        auto contexts = loader->FindComponents<Platform::SceneContext>();
        return contexts.empty() ? nullptr : &contexts.front()->Container();
    }

private:
    Testing::TestEngine& test;
    Corvid::AutoInstalledModules modules;
    Splotter::ProgramAssembly program;
};

}  // namespace FlowTests
