// Costs of the boot and of a headless frame: the program's own scenes from resources/Scenes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "allocation_count.h"
#include "allocation_sites.h"
#include "app/modules.h"
#include "app/scenes.h"
#include "core/core.h"
#include "flow/scenes.h"
#include "game/autoplay/auto_player.h"
#include "game/signals.h"
#include "input/input.h"
#include "level/levels.h"
#include "program_fixture.h"
#include "smoke.h"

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
    // The frame that closes a frame-time window (one in 1200) builds its analytics event; the others
    // allocate nothing, so `allocating_frames_per_1200` is 1 and no more.
    long before = Bench::ThreadAllocationCount(), allocatingFrames = 0;
    for (auto _ : state) {
        const long frameBefore = Bench::ThreadAllocationCount();
        boot.engine.Step(1.0f / 60.0f);
        if (Bench::ThreadAllocationCount() != frameBefore) ++allocatingFrames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(Bench::ThreadAllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["allocating_frames_per_1200"] = double(allocatingFrames) * 1200.0 / double(state.iterations());
}
BENCHMARK(HeadlessFrameInGameScene)->Unit(benchmark::kMicrosecond);

// The bot plays level after level; each iteration is one frame. The frames between hits are those
// of a started level (LevelStarted seen, no ending yet) in which no finger went down or up and no
// ball arrived: `between_hits_us` and `allocs_between_hits` are theirs, the measured time is every frame's.
void HeadlessAutoplayFrameBetweenHits(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Bench::Program program(true);
    if (!program.StepUntilBound<Orvane::Splotter::AutoPlayer>()) return state.SkipWithError("the bot was never bound");
    auto& c = *program.Container();
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto& input = c.Resolve<Orvane::Input::IInputProvider>();
    bool started = false, eventful = false;
    auto start = bus.Subscribe<Orvane::Levels::LevelStarted>([&] { started = eventful = true; });
    auto ending = bus.Subscribe<Orvane::Levels::ILevelEnding>([&] { started = false; });
    auto arrived = bus.Subscribe<Orvane::Splotter::BulletCollision>([&] { eventful = true; });
    auto downs = input.OnPointerDown().Subscribe([&](glm::vec2) { eventful = true; });
    auto ups = input.OnPointerUp().Subscribe([&](glm::vec2) { eventful = true; });  // a shot leaves on the release
    program.test.Step(600);  // into the first levels, past their first-time set-up
    // SPLOTTER_BENCH_SITES=1: print where the frames of started levels allocate.
    const bool sites = std::getenv("SPLOTTER_BENCH_SITES") != nullptr;
    long quiet = 0, quietAllocations = 0;
    double quietSeconds = 0.0;
    for (auto _ : state) {
        eventful = false;
        const long allocationsBefore = Bench::ThreadAllocationCount();
        const auto before = Clock::now();
        const bool wasStarted = started;
        if (sites) Bench::TraceAllocationSites(wasStarted);
        program.Step();
        const auto after = Clock::now();
        if (sites) Bench::TraceAllocationSites(false);
        if (started && !eventful) {
            ++quiet;
            quietAllocations += Bench::ThreadAllocationCount() - allocationsBefore;
            quietSeconds += std::chrono::duration<double>(after - before).count();
        }
    }
    if (sites) Bench::PrintAllocationSites(12);
    state.counters["between_hits_us"] = quiet ? quietSeconds / double(quiet) * 1e6 : 0.0;
    state.counters["allocs_between_hits"] = quiet ? double(quietAllocations) / double(quiet) : 0.0;
    state.counters["share_between_hits"] = double(quiet) / double(state.iterations());
}
BENCHMARK(HeadlessAutoplayFrameBetweenHits)->Unit(benchmark::kMicrosecond)->Iterations(Bench::Iterations(20000));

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
BENCHMARK(StartToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(Bench::Iterations(20));

}  // namespace
