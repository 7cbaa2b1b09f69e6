// The main thread's cost of one ball arriving at a 24-sector disc: from BulletCollision to
// HitProcessed, through the ray cast, the rules and the target's reaction (weapon reload and
// completion check are not bound here). Each kind of hit leaves the disc as it found it, so every
// iteration costs the same; the engine steps a frame between hits, untimed, so animations end.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/hits_world.h"

namespace {

using namespace HitsWorld;

struct Disc {
    explicit Disc(LevelCompletionMode mode = LevelCompletionMode::DestroyAllSectors) {
        std::vector<Sector> sectors;
        const char* colors[] = {"red", "blue", "yellow", "white"};
        for (int i = 0; i < 24; ++i) sectors.push_back({colors[i % 4]});
        target = &world.MakeLevel(sectors, {"red", "blue", "yellow"});
        world.queue->Setup();
        LevelConfig config;
        config.LevelCompletionMode = mode;
        world.SetLevel(MixStartLevel, config);
        processed = world.bus.Subscribe<HitProcessed>([this] { ++hits; });
        struck = &World::Struck(*target);
    }

    // Times one arrival; the frame after it is stepped untimed.
    void Arrive(benchmark::State& state, const char* ball, float damage) {
        world.bus.Fire(BulletCollision{ball, damage});
        state.PauseTiming();
        world.test.Step();
        state.ResumeTiming();
    }

    World world;
    HitTarget* target = nullptr;
    HitElement* struck = nullptr;
    Platform::Connection processed;
    long hits = 0;
};

// Paint an empty sector, then discolour it again: two repaints with a colour sweep each.
void BM_HitRepaintAndDiscolour(benchmark::State& state) {
    Disc disc;
    disc.struck->color = "white";
    for (auto _ : state) {
        disc.Arrive(state, "red", 0.5f);
        disc.Arrive(state, "black", 0.5f);
    }
    if (disc.hits != 2 * long(state.iterations())) state.SkipWithError("a hit was not reported");
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_HitRepaintAndDiscolour)->Unit(benchmark::kMicrosecond);

// A same-colour ball without damage: a division into one, resized and reported a frame later.
void BM_HitDivideInPlace(benchmark::State& state) {
    Disc disc;
    const std::string color = disc.struck->color;
    for (auto _ : state) disc.Arrive(state, color.c_str(), 0.0f);
    if (disc.hits != long(state.iterations())) state.SkipWithError("a hit was not reported");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitDivideInPlace)->Unit(benchmark::kMicrosecond);

// A miss: the level-failing signal with its interface, then the report.
void BM_HitMiss(benchmark::State& state) {
    Disc disc;
    disc.struck->color = "blue";
    for (auto _ : state) disc.Arrive(state, "yellow", 0.5f);
    if (disc.hits != long(state.iterations())) state.SkipWithError("a hit was not reported");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
