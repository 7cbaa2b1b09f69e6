/*
 * Boots an engine for tests on a data folder that is either given or made fresh and removed
 * afterwards. TestApp registers a start-up scene that builds the container from the chosen
 * modules, then loads it and steps one frame, so the container exists once the constructor
 * returns.
 */
#include "support/harness.h"

#include "platform/di.h"
#include "platform/render.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // Process id, counter and random number keep folders apart, both between parallel runs and
    // within one.
    path = std::filesystem::temp_directory_path() /
           ("splotter-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code reports a file system error instead of throwing, which in a
    // destructor would end the program.
    std::filesystem::remove_all(path, ec);
}

TestEngine::TestEngine(std::filesystem::path resources, std::optional<std::filesystem::path> dataFolder)
    : dataPath(dataFolder ? *dataFolder : data.Path()) {
    Platform::EngineOptions options;
    options.resourcesRoot = std::move(resources);
    options.dataPath = dataPath;
    engine = std::make_unique<Platform::Engine>(options);
}

// The engine goes before the members do, so the fresh folder is removed only after it.
TestEngine::~TestEngine() { engine.reset(); }

TestApp::TestApp(Corvid::AutoInstalledModules modulesToUse, Corvid::AppEnvironment environment)
    : modules(std::move(modulesToUse)), templates(components, Engine().GetResources()) {
    Engine().Scenes().Register("Loader", [this, environment](Platform::Scene& scene) {
        std::vector<std::unique_ptr<Platform::IInstaller>> installers;
        installers.push_back(std::make_unique<Platform::PlatformInstaller>(Engine(), templates));
        installers.push_back(std::make_unique<Corvid::AppContext>(modules, environment));
        context = &scene.CreateObject("SceneContext")
                       .AddComponent<Platform::SceneContext>(Engine().Scenes(), std::make_unique<Corvid::AppContainer>(),
                                                             std::move(installers));
    });
    Engine().Scenes().LoadSceneAsync("Loader");
    Step();  // the load finishes at the end of this frame
}

// The cast holds because the scene registered above hands its SceneContext an AppContainer.
Corvid::AppContainer& TestApp::Container() { return static_cast<Corvid::AppContainer&>(context->Container()); }

void RegisterPresentationTypes(Platform::ComponentRegistry& registry) {
    for (auto& type : Platform::PresentationComponentTypes()) registry.RegisterAdder(std::string(type.name), type.add);
}

}  // namespace Testing
