// What pooling buys per shot: a pooled effect's spawn and return against building the same effect
// from its template and destroying it; and the cost of putting a level's area in place.

#include <benchmark/benchmark.h>

#include <filesystem>


#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/universal_pool.h"
#include "game/target/hit_target_rotation.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "level/loading/area_templates.h"
#include "platform/render.h"
#include "allocation_count.h"
#include "program_fixture.h"
#include "support/harness.h"
#include "smoke.h"

namespace {

using namespace Orvane::Splotter;

// The program's own pools and factories, resolved from its container once the game scene is in.
struct Effects {
    // Steps the program until its container binds EffectsPool. If that never happens, `ready`
    // stays false, and each benchmark checks it before resolving anything.
    Effects() { ready = program.StepUntilBound<EffectsPool>(); }
    // Dereferences the program's container pointer without a check, so call it only once `ready`
    // is true.
    Platform::DiContainer& Container() { return *program.Container(); }
    Platform::Engine& Engine() { return program.test.Engine(); }

    Bench::Program program;
    bool ready = false;
};

// The burst goes back before the next spawn, so this loop never has more than one out at a time.
// The pool is resolved once, outside the timed loop.
void BM_PooledBurstSpawnAndReturn(benchmark::State& state) {
    Effects effects;
    if (!effects.ready) return state.SkipWithError("the program never bound its effects pool");
    auto& pool = effects.Container().Resolve<EffectsPool>();
    const EffectId burst{EffectType::BallsExplosion};
    for (auto _ : state) {
        auto& effect = pool.Spawn(burst, {"red", {0.0f, 1.0f, 0.0f}});
        effect.Despawn();
    }
}
BENCHMARK(BM_PooledBurstSpawnAndReturn);

void BM_BurstFromTemplateAndDestroy(benchmark::State& state) {
    Effects effects;
    if (!effects.ready) return state.SkipWithError("the program never bound its effects pool");
    auto& factory = effects.Container().Resolve<GameObjectsFactory>();
    for (auto _ : state) {
        auto& object = factory.Create("Templates/Effects/BallsExplosion");
        object.Destroy();
        // No engine frame is stepped in this loop, so the removal is called by hand. Its cost
        // counts towards the measured time, as part of what destroying an effect takes.
        effects.Engine().Scenes().RemoveDestroyed();
    }
}
BENCHMARK(BM_BurstFromTemplateAndDestroy);

void BM_AreaFromTemplate(benchmark::State& state) {
    Effects effects;
    if (!effects.ready) return state.SkipWithError("the program never bound its effects pool");
    Orvane::Levels::ResourceAreaTemplates areas(effects.program.assembly.Templates(), effects.Engine().GetResources());
    // The largest shipped area, whatever the content is called today.
    std::filesystem::path largest;
    // The empty check comes first, so file_size is never asked about an empty path, which would
    // throw. On equal sizes the entry met first stays.
    for (auto& entry : std::filesystem::directory_iterator(effects.Engine().GetResources().Root() / "Areas"))
        if (largest.empty() || entry.file_size() > std::filesystem::file_size(largest)) largest = entry.path();
    if (largest.empty()) return state.SkipWithError("no shipped area");
    // The resource name is rebuilt from the stem, so a file "Areas/x.ext" is loaded as "Areas/x".
    // Loading happens once, before the loop, which leaves only instantiation and removal in the
    // measured time.
    auto area = areas.Load("Areas/" + largest.stem().string());
    if (!area) return state.SkipWithError(("the area " + largest.stem().string() + " did not load").c_str());
    state.SetLabel(largest.stem().string());
    // One parent serves every iteration; only the instantiated root beneath it is destroyed.
    auto& parent = effects.Engine().Scenes().Persistent().CreateObject("LevelParent");
    for (auto _ : state) {
        auto& root = area->Instantiate(parent.GetTransform(), effects.Container());
        root.Destroy();
        effects.Engine().Scenes().RemoveDestroyed();
    }
}
BENCHMARK(BM_AreaFromTemplate);

}  // namespace

namespace {

// A provider fixed on a single level numbered 1, whose config carries the given pattern. Moving
// does nothing and any requested number yields the same level, so the pattern cannot change during
// a run. The constructor always fills `level`, which is why GetLevelByNumber may dereference it
// unchecked.
class PatternLevel final : public Orvane::Levels::ILevelProvider {
public:
    explicit PatternLevel(std::string pattern) {
        auto config = std::make_shared<Orvane::Levels::LevelConfig>();
        config->MovementPattern = std::move(pattern);
        level = Orvane::Levels::Level{1, config};
    }
    int CurrentLevelNumber() const override { return 1; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    Orvane::Levels::Level GetLevelByNumber(int) override { return *level; }

private:
    std::optional<Orvane::Levels::Level> level;
};

// A frame of the turning target under the shipped "zigzag" pattern. A frame whose target speed
// stayed the same must not allocate: only a step that changes speed may.
void BM_TargetRotationFrame(benchmark::State& state) {
    Testing::TestEngine engine;
    auto settings = Platform::LoadSettingsAsset<ChartRotationSettings>(engine.Engine().GetResources(), "Settings/ChartRotationSettings");
    PatternLevel level("zigzag");
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("Target");
    auto& rotation = object.AddComponent<HitTargetRotation>();
    // The component is added directly to the object, so its dependencies are handed over here,
    // before the rotation starts.
    rotation.Inject(level, *settings, engine.Engine().GetTime());
    rotation.StartRotation();
    // Stepped before the loop, so allocations made while the rotation starts up stay out of the
    // counters.
    engine.Step(10);
    long quietFrames = 0, quietAllocations = 0, changes = 0;
    for (auto _ : state) {
        float before = rotation.TargetRotationSpeed();
        long start = Bench::AllocationCount();
        engine.Step();
        long made = Bench::AllocationCount() - start;
        // The exact float comparison is intended: a speed that was not touched compares equal.
        // Allocations of a frame that changed speed are dropped, so 1000 frames with 20 changes
        // leave 980 quiet ones to average over.
        if (rotation.TargetRotationSpeed() != before) {
            ++changes;
        } else {
            ++quietFrames;
            quietAllocations += made;
        }
    }
    // Reports 0 when every frame changed speed, instead of dividing by zero.
    state.counters["allocs/quiet frame"] = quietFrames ? double(quietAllocations) / double(quietFrames) : 0.0;
    state.counters["speed changes"] = double(changes);
    // Tests the total, not the average: one allocation in 50000 quiet frames would show as 0.00002
    // in the counter, yet still fails the benchmark.
    if (quietAllocations > 0) state.SkipWithError("a frame without a speed change allocated");
}
BENCHMARK(BM_TargetRotationFrame)->MinTime(Bench::MinTime(0.5));

}  // namespace
