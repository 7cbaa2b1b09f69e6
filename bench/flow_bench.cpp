// Costs of the boot and of a headless frame: the program's own scenes from resources/Scenes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "allocation_count.h"
#include "allocation_sites.h"
#include "app/modules.h"
#include "app/scenes.h"
#include "core/core.h"
#include "flow/scenes.h"
#include "game/lab/run_extras.h"
#include "game/analytics/fps_counter.h"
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
// of a started level (LevelStarted seen, no ending yet) after its first ball arrived, in which no
// finger went down or up, no ball arrived and no frame-time window closed: `between_hits_us` and
// `allocs_between_hits` are theirs.
// `allocs_after_start` also counts the quiet frames before a level's first hit, where the new level's
// views start. The measured time is every frame's.
void HeadlessAutoplayFrameBetweenHits(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Bench::Program program(true);
    if (!program.StepUntilBound<Orvane::Splotter::Lab::RunExtras>()) return state.SkipWithError("the run's bot was never made");
    auto& c = *program.Container();
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto& input = c.Resolve<Orvane::Input::IInputProvider>();
    bool started = false, hit = false, eventful = false;
    auto start = bus.Subscribe<Orvane::Levels::LevelStarted>([&] { started = eventful = true, hit = false; });
    auto ending = bus.Subscribe<Orvane::Levels::ILevelEnding>([&] { started = false; });
    auto arrived = bus.Subscribe<Orvane::Splotter::BulletCollision>([&] { eventful = hit = true; });
    // The frame that closes a frame-time window builds and writes its analytics event, a report like a hit.
    auto analysed = bus.Subscribe<Orvane::Game::Analytics::FPSAnalyzed>([&] { eventful = true; });
    auto downs = input.OnPointerDown().Subscribe([&](glm::vec2) { eventful = true; });
    auto ups = input.OnPointerUp().Subscribe([&](glm::vec2) { eventful = true; });  // a shot leaves on the release
    program.test.Step(600);  // into the first levels, past their first-time set-up
    // SPLOTTER_BENCH_SITES=N: print the N (at least 12) stacks the frames between hits allocate from most.
    const bool sites = std::getenv("SPLOTTER_BENCH_SITES") != nullptr;
    long quiet = 0, quietAllocations = 0, afterStart = 0, afterStartAllocations = 0;
    double quietSeconds = 0.0;
    for (auto _ : state) {
        eventful = false;
        const bool hitBefore = hit;
        const long allocationsBefore = Bench::ThreadAllocationCount();
        const auto before = Clock::now();
        if (sites) Bench::BeginFrame(), Bench::TraceAllocationSites(started && hitBefore);
        program.Step();
        const auto after = Clock::now();
        if (sites) Bench::TraceAllocationSites(false);
        const long made = Bench::ThreadAllocationCount() - allocationsBefore;
        const bool betweenHits = started && hitBefore && !eventful;
        if (sites && !betweenHits) Bench::ForgetFrame();
        if (started && !eventful) ++afterStart, afterStartAllocations += made;
        if (betweenHits) {
            ++quiet;
            quietAllocations += made;
            quietSeconds += std::chrono::duration<double>(after - before).count();
        }
    }
    if (sites) Bench::PrintAllocationSites(std::max(12, std::atoi(std::getenv("SPLOTTER_BENCH_SITES"))));
    state.counters["between_hits_us"] = quiet ? quietSeconds / double(quiet) * 1e6 : 0.0;
    state.counters["allocs_between_hits"] = quiet ? double(quietAllocations) / double(quiet) : 0.0;
    state.counters["allocs_after_start"] = afterStart ? double(afterStartAllocations) / double(afterStart) : 0.0;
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
