// Frame costs of drawing: gathering a frame from the scenes, and the OpenGL frame at 720x1280
// (off-screen with SDL_VIDEODRIVER=offscreen; set LP_NUM_THREADS=1 for a single llvmpipe thread).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <fstream>

#include "app/scenes.h"
#include "game/erased/erased_sectors.h"
#include "game/level_view/level_view.h"
#include "game/splotter.h"
#include "game/weapon/weapon.h"
#include "game/weapon_fakes.h"
#include "game/target/hit_target.h"
#include "platform/di.h"
#include "platform/canvas/canvas.h"
#include "platform/render.h"
#include "platform/render/sdl/gl_backend.h"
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
BENCHMARK(BM_OpenGlFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The authored "Game" scene as the program builds it (sky, light, stage and camera rig), drawn
// off-screen at 720x1280. `container` comes first so that it outlives the engine's objects, which
// a level's components keep using until they go.
struct GlGameScene {
    Platform::DiContainer container;
    Testing::TestEngine test;
    std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create({"bench", 720, 1280, true});
    Platform::ComponentRegistry registry = Splotter::ProgramComponents(test.Engine());
    Platform::TemplateBuilder templates{registry, test.Engine().GetResources()};
    std::optional<FrameRenderer> renderer;

    GlGameScene() {
        if (!backend) return;
        templates.RegisterScene(test.Engine().Scenes(), "Game");
        test.Engine().Scenes().LoadSceneAsync("Game");
        test.Step(2);
        renderer.emplace(*backend);
    }
    // One frame as the window would show it; glFinish counts the GPU's (llvmpipe's) work too.
    void Frame() {
        test.Step();
        renderer->Render();
        glFinish();
    }
};

void BM_OpenGlGameScene720x1280(benchmark::State& state) {
    GlGameScene scene;
    if (!scene.backend) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    scene.Frame();
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_OpenGlGameScene720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();


// The "Game" scene with a level in it: a shipped area whose disc has 24 sectors, and 30
// erased copies falling from it through the real pool. The copies are handed out again every
// second so that they are always on their way down in view. Before the level comes in, the same
// scene is measured empty; `ratio_to_empty` is the level's frame over the empty one (step, draw and
// finish), `draw_ratio_to_empty` the same for the draw and finish alone.
void BM_OpenGlLevelScene720x1280(benchmark::State& state) {
    using namespace Orvane::Splotter;
    using Clock = std::chrono::steady_clock;
    GlGameScene scene;
    if (!scene.backend) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    auto& container = scene.container;
    auto& test = scene.test;
    auto& templates = scene.templates;

    struct Times {
        double frame = 0.0, draw = 0.0;
    };
    auto frame = [&](Times& times) {
        const auto start = Clock::now();
        test.Step();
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

    container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
    container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
    container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
    container.Bind<IPaletteProvider, PaletteSettings>().FromResourceSettings();
    container.Bind<HitTargetAnimationSettings>().FromResourceSettings();
    container.Bind<LevelsEnvironmentSettings>().FromResourceSettings();
    WeaponFakes::BindShippedPools(container);
    container.Bind<Orvane::IRandom, Orvane::StdRandom>().FromInstance(std::make_shared<Orvane::StdRandom>(7u));
    container.Bind<IMainCameraSource, EngineMainCamera>().AsSingle();
    // The weapon with its row of balls as a level shows it; its colours come from a script.
    Platform::SignalBus bus;
    WeaponFakes::ScriptedColors colors;
    WeaponFakes::PlayedLevel playedLevel;
    GameFakes::FixedViews views;
    WeaponFakes::SavedWeapon player;
    container.Bind<Platform::SignalBus>().FromInstance(bus);
    container.Bind<WeaponsSettings>().FromResourceSettings();
    container.Bind<IBulletsColorProvider, WeaponFakes::ScriptedColors>().FromInstance(colors);
    container.Bind<Orvane::Levels::ILevelProvider, WeaponFakes::PlayedLevel>().FromInstance(playedLevel);
    container.Bind<IPlayerData, WeaponFakes::SavedWeapon>().FromInstance(player);
    container.Bind<ILevelViewProvider, GameFakes::FixedViews>().FromInstance(views);
    container.Start();

    std::ifstream file(test.Engine().GetResources().Root() / "Areas/meadow_shift.json");
    auto area = nlohmann::json::parse(file);
    auto& target = area["children"][0]["children"][0];  // Stand/Target
    // Held still: turning needs the level provider's pattern, and only moves the disc's transform.
    for (auto it = target["components"].begin(); it != target["components"].end();)
        it = (*it)["type"] == "HitTargetRotation" ? target["components"].erase(it) : it + 1;
    for (auto& component : target["components"])
        if (component["type"] == "PieTarget") {
            const char* colors[] = {"green", "red", "blue", "yellow"};
            component["elements"] = nlohmann::json::array();
            for (int i = 0; i < 24; ++i)
                component["elements"].push_back({{"value", 1.0f + float(i % 3)}, {"color", colors[i % 4]}, {"isShifted", i % 5 == 0}});
        }
    auto& made = templates.Instantiate(area, *test.Engine().Scenes().ActiveScene(), nullptr);
    Platform::InjectGameObject(container, made);
    auto* view = made.GetComponent<LevelView>();
    views.view = view;
    colors.waiting.assign(view->BallColors.begin(), view->BallColors.end());
    view->LoadLevel();
    if (auto* weapon = view->LevelWeaponData.Weapon) weapon->ResetWeapon({});
    test.Step(60);  // the row pops in
    auto& disc = *view->HitTarget;
    if (disc.Chart().Elements().size() != 24) {
        state.SkipWithError("the disc did not take 24 sectors");
        return;
    }
    auto& spawner = container.Resolve<ErasedSectorsSpawner>();
    auto erase = [&] {
        spawner.Clear();
        for (int i = 0; i < 30; ++i) spawner.EraseSector(*disc.Chart().Elements()[size_t(i % 24)]);
    };
    erase();
    test.Step(15);
    scene.renderer->Render();
    glFinish();
    if (const char* dir = std::getenv("SPLOTTER_SCREENSHOTS"); dir && *dir) scene.backend->SaveScreenshot(std::filesystem::path(dir) / "bench_level.png");

    Times level;
    long frames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) erase();
        frame(level);
    }
    state.counters["ratio_to_empty"] = (level.frame / double(frames)) / (empty.frame / EmptyFrames);
    state.counters["draw_ratio_to_empty"] = (level.draw / double(frames)) / (empty.draw / EmptyFrames);
    state.counters["empty_ms"] = empty.frame / EmptyFrames * 1e3;
    spawner.Clear();
}
BENCHMARK(BM_OpenGlLevelScene720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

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
