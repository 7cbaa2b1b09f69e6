#include "app/program.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <thread>

#include "app/modules.h"
#include "core/core.h"
#include "platform/di/scene_context.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace Splotter {
namespace {

volatile std::sig_atomic_t interrupted = 0;

// The start-up scene: the container's scene context with AppContext, and the AppRoot object.
void BuildLoaderScene(Platform::Scene& scene, const AppOptions& options) {
    std::vector<std::unique_ptr<Platform::IInstaller>> installers;
    installers.push_back(std::make_unique<Corvid::AppContext>(ProgramModules(), options.environment));
    scene.CreateObject("SceneContext")
        .AddComponent<Platform::SceneContext>(std::make_unique<Corvid::AppContainer>(), std::move(installers));
    scene.CreateObject("AppRoot").AddComponent<Corvid::AppRoot>();
}

}  // namespace

int RunProgram(const AppOptions& options) {
    Platform::TerminalLogSink terminal(isatty(STDOUT_FILENO) != 0);
    Platform::Log::AddSink(&terminal);
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });

    auto started = std::chrono::steady_clock::now();
    long frames = 0;
    {
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        Platform::Engine engine(engineOptions);
        Platform::AsyncTools::Initialize();
        Platform::NextFrameHelper::Initialize(engine);

        engine.Scenes().Register("Loader", [&](Platform::Scene& scene) { BuildLoaderScene(scene, options); });
        engine.Scenes().LoadSceneAsync("Loader");

        if (!options.headless)
            Platform::Log::Warning("No window backend in this build yet: running the frame loop without drawing");

        constexpr float fixedStep = 1.0f / 60.0f;
        auto frameStart = std::chrono::steady_clock::now();
        while (!interrupted && !engine.App().quitRequested && (!options.frames || frames < *options.frames)) {
            engine.Step(fixedStep);
            ++frames;
            if (!options.headless) {
                // Pace to the target frame rate ourselves; vsync cannot be relied on.
                auto budget = std::chrono::duration<double>(1.0 / std::max(1, engine.App().targetFrameRate));
                std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
                frameStart = std::chrono::steady_clock::now();
            }
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", fmt::format("Run over: {0} frames in {1:.3f} s", frames, seconds).c_str());
    Platform::Log::RemoveSink(&terminal);
    return 0;
}

}  // namespace Splotter
