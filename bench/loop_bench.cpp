// The level loop's waits as the player meets them: a fresh launch until the home screen shows
// level 1, and a level transition from the result window's button to the next level's first
// possible tap. Headless unless named OpenGl (off-screen, one llvmpipe thread unless told).
// Counters: `frames` is game time at 60 frames a second; the measured time is what those frames
// cost the CPU (and, with OpenGL, the drawing).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "flow/flow.h"
#include "game/lab/run_extras.h"
#include "game/autoplay/auto_player.h"
#include "input/input.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/render/sdl/gl_backend.h"
#include "program_fixture.h"
#include "ui/ui.h"
#include "smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const bool environmentDefaults = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

using Bench::Program;

// The home window is up and level 1 is in place behind it.
bool HomeShowsLevelOne(Program& program) {
    auto* c = program.Container();
    if (!c || !c->HasBinding<Corvid::Ui::UiBuilder>()) return false;
    bool home = false;
    for (auto* window : c->Resolve<Corvid::Ui::UiBuilder>().CurrentWindows())
        home = home || Orvane::Levels::LoopWindowOf(*window) == Orvane::Levels::LoopWindow::Home;
    using Parents = Orvane::IProvider<Orvane::Levels::ILevelParent>;
    auto& parents = c->Resolve<Parents>();
    return home && parents.HasInstance() && parents.Instance().CurrentArea() &&
           c->Resolve<Orvane::Levels::ILevelProvider>().CurrentLevelNumber() == 1;
}

template <class Frame>
void LaunchToHome(benchmark::State& state, Frame frame) {
    long frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Program program;
        frames = 0;
        while (!HomeShowsLevelOne(program) && frames < 6000) {
            frame(program);
            ++frames;
        }
        if (frames >= 6000) {
            state.SkipWithError("the home screen with level 1 never showed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());  // not its shutdown
    }
    state.counters["frames"] = double(frames);
}

void FreshLaunchToHomeScreen(benchmark::State& state) {
    LaunchToHome(state, [](Program& program) { program.Step(); });
}
BENCHMARK(FreshLaunchToHomeScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::Iterations(10));

void OpenGlFreshLaunchToHomeScreen(benchmark::State& state) {
    // One window for every launch: opening a GL context is the driver's cost, not the program's.
    auto backend = Platform::GlRenderBackend::Create({"bench", 720, 1280, true});
    if (!backend) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Platform::FrameRenderer renderer(*backend);
    LaunchToHome(state, [&](Program& program) {
        program.Step();
        renderer.Render();
        glFinish();
    });
}
BENCHMARK(OpenGlFreshLaunchToHomeScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::Iterations(5));

// The bot plays; each iteration is one transition, timed from the result button's press (the
// window fires LevelCompleted or LevelFailed) to the first frame whose pointer reaches the game's
// input again, which is let in once the next level's weapon reset is over. The probe is a pointer
// move through the player's path each frame: it fires nothing.
void LevelTransition(benchmark::State& state) {
    Program program(true);
    while (!program.Container() || !program.Container()->HasBinding<Orvane::Splotter::Lab::RunExtras>()) program.Step();
    auto& c = *program.Container();
    auto& bus = c.Resolve<Platform::SignalBus>();
    auto& input = c.Resolve<Orvane::Input::IInputProvider>();
    bool pressed = false, reached = false;
    auto ended = bus.Subscribe<Orvane::Levels::ILevelEnded>([&] { pressed = true; });
    auto moves = input.OnPointerMove().Subscribe([&](glm::vec2) { reached = true; });
    auto downs = input.OnPointerDown().Subscribe([&](glm::vec2) { reached = true; });
    long frames = 0, total = 0;
    for (auto _ : state) {
        pressed = false;
        for (long f = 0; !pressed; ++f) {
            if (f > 60 * 600) {
                state.SkipWithError("no result window was pressed in ten minutes of play");
                return;
            }
            program.Step();
        }
        auto start = Clock::now();
        reached = false;
        for (frames = 0; !reached && frames < 6000; ++frames) {
            Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Move,
                                  {360.0f + float(frames % 2), 900.0f});
            program.Step();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        total += frames;
    }
    state.counters["frames"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelTransition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Bench::Iterations(5));

}  // namespace
