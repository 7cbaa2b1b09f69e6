// Frame costs of drawing: gathering a frame from the scenes, and the OpenGL frame at 720x1280
// (off-screen with SDL_VIDEODRIVER=offscreen; set LP_NUM_THREADS=1 for a single llvmpipe thread).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "allocation_count.h"
#include "allocation_sites.h"
#include "app/scenes.h"
#include "game/erased/erased_sectors.h"
#include "game/level_view/level_view.h"
#include "game/splotter.h"
#include "game/target/hit_target.h"
#include "platform/di.h"
#include "platform/canvas/canvas.h"
#include "platform/render.h"
#include "platform/render/sdl/gl_backend.h"
#include "program_fixture.h"
#include "smoke.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// Measured off-screen on one llvmpipe thread unless the caller says otherwise, so the figures
// compare across machines and need no display.
const bool environmentDefaults = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// A lit scene about as busy as a level: a ring of 24 sector-like meshes, a floor, a confetti
// burst of 300 particles, and a UI of a dozen images and labels.
void BuildBusyScene(Scene& scene) {
    scene.CreateObject("Environment").AddComponent<RenderSettings>();
    auto& sun = scene.CreateObject("Sun");
    sun.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-50.0f, 30.0f, 0.0f)));
    sun.AddComponent<Light>();
    auto& cam = scene.CreateObject("Camera");
    cam.GetTransform().localPosition = {0, 1, 9};
    cam.AddComponent<Camera>();
    auto material = std::make_shared<Material>("Sector", glm::vec4(1.0f));
    auto sphere = Mesh::Sphere();
    for (int i = 0; i < 24; ++i) {
        auto& o = scene.CreateObject("Sector");
        float a = float(i) / 24.0f * 6.2831853f;
        o.GetTransform().localPosition = {2.5f * std::cos(a), 2.5f * std::sin(a) + 1.0f, 0};
        o.GetTransform().localScale = glm::vec3(0.8f);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = sphere;
        r.sharedMaterial = material;
        MaterialPropertyBlock block;
        block.SetColor(BaseColorProperty, {float(i % 3 == 0), float(i % 3 == 1), float(i % 3 == 2), 1.0f});
        r.SetPropertyBlock(block);
    }
    auto& floor = scene.CreateObject("Floor");
    floor.GetTransform().localPosition = {0, -3, 0};
    floor.GetTransform().localScale = {20, 0.2f, 20};
    auto& fr = floor.AddComponent<MeshRenderer>();
    fr.mesh = Mesh::Cube();
    fr.sharedMaterial = std::make_shared<Material>("Floor", glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));
    auto& ps = scene.CreateObject("Confetti").AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.bursts = {{0.0f, 300}};
    ps.startLifetime = {5.0f, 5.0f};
    ps.startSpeed = {0.1f, 0.5f};
    ps.Play();
    ps.Simulate(0.1f);

    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        auto& panel = canvas.CreateChild("Panel");
        auto& rt = panel.AddComponent<RectTransform>();
        rt.anchoredPosition = {0, -500 + 200 * i};
        rt.sizeDelta = {600, 120};
        auto& img = panel.AddComponent<Image>();
        img.color = {1, 1, 1, 0.8f};
        img.cornerRadius = 24;
        auto& label = panel.CreateChild("Label");
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>().text = "Level <b>" + std::to_string(i + 1) + "</b> <color=#FF8800>ready</color>";
    }
}

void BM_GatherFrame(benchmark::State& state) {
    Testing::TestEngine test;
    test.Engine().Scenes().Register("Busy", BuildBusyScene);
    test.Engine().Scenes().LoadSceneAsync("Busy");
    test.Step(2);
    RenderFrame frame;
    for (auto _ : state) {
        BuildRenderFrame(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
}
BENCHMARK(BM_GatherFrame);

void BM_HeadlessStepWithScene(benchmark::State& state) {
    Testing::TestEngine test;
    test.Engine().Scenes().Register("Busy", BuildBusyScene);
    test.Engine().Scenes().LoadSceneAsync("Busy");
    test.Step(2);
    HeadlessRenderBackend headless;
    FrameRenderer renderer(headless);
    for (auto _ : state) {
        test.Step();
        renderer.Render();  // a headless backend gathers nothing
    }
}
BENCHMARK(BM_HeadlessStepWithScene);

void BM_OpenGlFrame720x1280(benchmark::State& state) {
    Testing::TestEngine test;
    auto backend = GlRenderBackend::Create({"bench", 720, 1280, true});
    if (!backend) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    test.Engine().Scenes().Register("Busy", BuildBusyScene);
    test.Engine().Scenes().LoadSceneAsync("Busy");
    test.Step(2);
    FrameRenderer renderer(*backend);
    renderer.Render();
    glFinish();
    // SPLOTTER_SCREENSHOTS=DIR keeps a picture of what is measured.
    if (const char* dir = std::getenv("SPLOTTER_SCREENSHOTS"); dir && *dir) backend->SaveScreenshot(std::filesystem::path(dir) / "bench_busy.png");
    for (auto _ : state) {
        test.Step();
        renderer.Render();
        glFinish();  // count the GPU's (llvmpipe's) work, not just its queueing
    }
}
BENCHMARK(BM_OpenGlFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(Bench::MinTime(3.0))->UseRealTime();

// The "Game" scene of the program as main() assembles it (sky, light, stage, camera rig, the home
// window and level 1 behind it), drawn off-screen at 720x1280. The program binds what the scene's
// components use, so a new dependency of theirs cannot leave this benchmark behind.
struct GlGameScene {
    std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create({"bench", 720, 1280, true});
    Bench::Program program;
    std::optional<FrameRenderer> renderer;
    bool ready = false;

    GlGameScene() {
        if (!backend) return;
        ready = program.StepUntilBound<Orvane::Splotter::ErasedSectorsSpawner>() &&
                program.StepUntil([this] { return Level() && Level()->HitTarget; });
        program.test.Step(60);  // the home window's entrance
        renderer.emplace(*backend);
    }
    Orvane::Splotter::LevelView* Level() {
        auto& views = program.Container()->Resolve<Orvane::Splotter::ILevelViewProvider>();
        if (!views.Level()) views.FindLevelView();
        return views.Level();
    }
    // One frame as the window would show it; glFinish counts the GPU's (llvmpipe's) work too.
    void Frame() {
        program.Step();
        renderer->Render();
        glFinish();
    }
};

// `allocs_per_frame` and `allocs_per_draw` are the main thread's: the whole frame's, and those of
// gathering and drawing it (the driver's own included) on a steady frame, the goal being none.
void BM_OpenGlGameScene720x1280(benchmark::State& state) {
    GlGameScene scene;
    if (!scene.backend) return state.SkipWithError("no OpenGL 3.3 context");
    if (!scene.ready) return state.SkipWithError("the program never showed level 1");
    for (int i = 0; i < 10; ++i) scene.Frame();  // the driver's shader variants and the label textures are made
    long frameAllocations = 0, drawAllocations = 0;
    const bool sites = std::getenv("SPLOTTER_BENCH_SITES") != nullptr;  // print where the drawing allocates
    for (auto _ : state) {
        const long before = Bench::ThreadAllocationCount();
        scene.program.Step();
        const long stepped = Bench::ThreadAllocationCount();
        if (sites) Bench::TraceAllocationSites(true);
        scene.renderer->Render();
        glFinish();
        if (sites) Bench::TraceAllocationSites(false);
        drawAllocations += Bench::ThreadAllocationCount() - stepped;
        frameAllocations += Bench::ThreadAllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(frameAllocations), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_draw"] = benchmark::Counter(double(drawAllocations), benchmark::Counter::kAvgIterations);
    if (sites) Bench::PrintAllocationSites(12);
}
BENCHMARK(BM_OpenGlGameScene720x1280)->Unit(benchmark::kMillisecond)->MinTime(Bench::MinTime(2.0))->UseRealTime();

// The same scene with 30 erased copies of level 1's sectors falling from its disc through the
// program's pool, handed out again every second so that they are always on their way down in view.
// Before they come, the scene is measured without them; `ratio_to_empty` is the frame with them
// over the one without (step, draw and finish), `draw_ratio_to_empty` the same for the draw and
// finish alone.
void BM_OpenGlLevelScene720x1280(benchmark::State& state) {
    using namespace Orvane::Splotter;
    using Clock = std::chrono::steady_clock;
    GlGameScene scene;
    if (!scene.backend) return state.SkipWithError("no OpenGL 3.3 context");
    if (!scene.ready) return state.SkipWithError("the program never showed level 1");
    struct Times {
        double frame = 0.0, draw = 0.0;
    };
    auto frame = [&](Times& times) {
        const auto start = Clock::now();
        scene.program.Step();
        const auto drawn = Clock::now();
        scene.renderer->Render();
        glFinish();
        const auto end = Clock::now();
        times.frame += std::chrono::duration<double>(end - start).count();
        times.draw += std::chrono::duration<double>(end - drawn).count();
    };
    constexpr int EmptyFrames = 120;
    Times warm, empty;
    for (int i = 0; i < 10; ++i) frame(warm);
    for (int i = 0; i < EmptyFrames; ++i) frame(empty);

    auto& disc = *scene.Level()->HitTarget;
    auto& spawner = scene.program.Container()->Resolve<ErasedSectorsSpawner>();
    const auto sectors = disc.Chart().Elements().size();
    auto erase = [&] {
        spawner.Clear();
        for (size_t i = 0; i < 30; ++i) spawner.EraseSector(*disc.Chart().Elements()[i % sectors]);
    };
    erase();
    scene.program.test.Step(15);
    scene.renderer->Render();
    glFinish();
    if (const char* dir = std::getenv("SPLOTTER_SCREENSHOTS"); dir && *dir) scene.backend->SaveScreenshot(std::filesystem::path(dir) / "bench_level.png");

    Times level;
    long frames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) erase();
        frame(level);
    }
    state.counters["sectors"] = double(sectors);
    state.counters["ratio_to_empty"] = (level.frame / double(frames)) / (empty.frame / EmptyFrames);
    state.counters["draw_ratio_to_empty"] = (level.draw / double(frames)) / (empty.draw / EmptyFrames);
    state.counters["empty_ms"] = empty.frame / EmptyFrames * 1e3;
    spawner.Clear();
}
BENCHMARK(BM_OpenGlLevelScene720x1280)->Unit(benchmark::kMillisecond)->MinTime(Bench::MinTime(3.0))->UseRealTime();

// A 24-sector disc: the per-frame apply (colours only), a rebuild after every sector's share
// changed, and the ray cast from the bottom that finds the struck sector.
struct Disc {
    Testing::TestEngine test;
    PieChartMesh* chart = nullptr;
    Disc() {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        chart = &object.AddComponent<PieChartMesh>();
        chart->material = std::make_shared<Material>("Sector");
        for (int i = 0; i < 24; ++i) chart->AddElement("Value " + std::to_string(i), 1.0f, glm::vec4(1.0f));
        chart->Apply();
    }
};

void BM_PieChartApply24(benchmark::State& state) {
    Disc disc;
    float t = 0.0f;
    for (auto _ : state) {
        disc.chart->Elements()[3]->mainColor.r = (t += 0.01f);
        disc.chart->Apply();
    }
}
BENCHMARK(BM_PieChartApply24)->Unit(benchmark::kMicrosecond);

void BM_PieChartRebuild24(benchmark::State& state) {
    Disc disc;
    float v = 1.0f;
    for (auto _ : state) {
        disc.chart->Elements()[0]->value = (v = v > 2.0f ? 1.0f : v + 0.01f);  // every share moves
        disc.chart->Apply();
    }
}
BENCHMARK(BM_PieChartRebuild24)->Unit(benchmark::kMicrosecond);

void BM_PieChartRaycast24(benchmark::State& state) {
    Disc disc;
    float angle = 0.0f;
    for (auto _ : state) {
        disc.chart->Owner().GetTransform().localRotation = glm::angleAxis(angle += 0.01f, glm::vec3(0, 1, 0));
        benchmark::DoNotOptimize(disc.chart->RaycastToActiveElements({0, 0, -3}, {0, 0, 1}));
    }
}
BENCHMARK(BM_PieChartRaycast24)->Unit(benchmark::kMicrosecond);

}  // namespace
