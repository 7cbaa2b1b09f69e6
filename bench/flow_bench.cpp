// Costs of the boot and of a headless frame: the program's own scenes from resources/Scenes.

#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_count.h"
#include "app/modules.h"
#include "app/scenes.h"
#include "core/core.h"
#include "core/flow/scenes.h"

namespace {

using Corvid::Flow::Scenes;

// An engine with the program's components and scenes, started from "Splash".
struct Boot {
    Boot() { program.Start(); }
    bool InGame() {
        auto* active = engine.Scenes().ActiveScene();
        return active && active->Name() == Scenes::Game;
    }
    // Steps until the first frame with "Game" active; the frame count, or -1.
    int StepToGame(int limit = 6000) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step(1.0f / 60.0f);
            if (InGame()) return frame;
        }
        return -1;
    }

    Platform::Engine engine{[] {
        Platform::EngineOptions options;
        options.dataPath = std::filesystem::temp_directory_path() / "splotter-bench";
        return options;
    }()};
    Splotter::ProgramAssembly program{engine, {Splotter::ProgramModules(), Corvid::AppEnvironment{}, ""}};
};

void HeadlessFrameInGameScene(benchmark::State& state) {
    Boot boot;
    if (boot.StepToGame() < 0) {
        state.SkipWithError("never reached the Game scene");
        return;
    }
    boot.engine.StepFrames(120);  // past the splash removal and the first level's set-up
    long before = Bench::AllocationCount();
    for (auto _ : state) boot.engine.Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(HeadlessFrameInGameScene)->Unit(benchmark::kMicrosecond);

// From an empty process state to the first frame with "Game" active (engine, container, scenes).
void StartToFirstGameFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        Boot boot;
        frames = boot.StepToGame();
        if (frames < 0) {
            state.SkipWithError("never reached the Game scene");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
