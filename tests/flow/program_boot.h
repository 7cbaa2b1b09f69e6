#pragma once
// The whole program booted in a test engine, as main() does it: "Splash" hands over to "Loader",
// whose container holds every module of the shipped build, optionally with a remote config source.

#include <memory>
#include <string>

#include "app/modules.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "core/flow/flow.h"
#include "support/harness.h"

namespace FlowTests {

class ProgramBoot {
public:
    // `remoteConfig`: what `--remote-config` would name (empty: none); `modules`: the program's, or more.
    explicit ProgramBoot(Testing::TestEngine& test, std::string remoteConfig = "",
                         Corvid::AutoInstalledModules modules = Splotter::ProgramModules())
        : test(test),
          modules(std::move(modules)),
          components(Splotter::ProgramComponents([this, remoteConfig] {
              Splotter::InstallerList installers;
              installers.push_back(std::make_unique<Bindings>(templates, remoteConfig));
              installers.push_back(std::make_unique<Corvid::AppContext>(this->modules, Corvid::AppEnvironment{}));
              return installers;
          })),
          templates(components, test.Engine().GetResources()) {
        Splotter::RegisterProgramScenes(test.Engine(), templates);
        test.Engine().Scenes().LoadSceneAsync(Corvid::Flow::Scenes::Splash);
    }

    // The start-up container, once "Loader" is in; null before.
    Platform::DiContainer* Container() {
        auto* loader = test.Engine().Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        if (!loader) return nullptr;
        auto contexts = loader->FindComponents<Platform::SceneContext>();
        return contexts.empty() ? nullptr : &contexts.front()->Container();
    }

private:
    // The template builder and the command line's remote source, bound as the program binds them.
    class Bindings final : public Platform::IInstaller {
    public:
        Bindings(Platform::TemplateBuilder& templates, std::string remoteConfig)
            : templates(templates), remoteConfig(std::move(remoteConfig)) {}
        void InstallBindings(Platform::DiContainer& container) override {
            container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
            container.Bind<Corvid::Configs::RemoteConfigSource>().FromInstance(
                std::make_shared<Corvid::Configs::RemoteConfigSource>(Corvid::Configs::RemoteConfigSource{remoteConfig}));
        }

    private:
        Platform::TemplateBuilder& templates;
        std::string remoteConfig;
    };

    Testing::TestEngine& test;
    Corvid::AutoInstalledModules modules;
    Platform::ComponentRegistry components;
    Platform::TemplateBuilder templates;  // over `components`
};

}  // namespace FlowTests
