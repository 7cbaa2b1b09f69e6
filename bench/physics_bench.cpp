// Frame cost of the rigid bodies: 24 sector-like pieces of a disc pushed apart by an explosion and
// falling, stepped a frame at a time on a headless engine; and a ray cast among them.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Platform;

// A wedge of a disc, `degrees` wide, a little thick, its point at the origin.
std::shared_ptr<Mesh> Wedge(float fromDegrees, float degrees) {
    auto mesh = std::make_shared<Mesh>();
    const int segments = 8;
    for (float z : {-0.05f, 0.05f}) {
        mesh->vertices.push_back({{0, 0, z}, {0, 0, z > 0 ? 1.0f : -1.0f}});
        for (int i = 0; i <= segments; ++i) {
            float a = glm::radians(fromDegrees + degrees * float(i) / segments);
            mesh->vertices.push_back({{std::cos(a), std::sin(a), z}, {0, 0, z > 0 ? 1.0f : -1.0f}});
        }
    }
    return mesh;
}

struct FallingPieces {
    explicit FallingPieces(int count) {
        auto& scene = engine.Engine().Scenes().Persistent();
        for (int i = 0; i < count; ++i) {
            auto& object = scene.CreateObject("Piece");
            object.AddComponent<MeshRenderer>().mesh = Wedge(360.0f / count * i + 0.5f, 360.0f / count - 1.0f);
            auto& body = object.AddComponent<Rigidbody>();
            body.SetAngularVelocity({std::sin(1.7f * i), std::cos(2.3f * i), 2.0f});
            bodies.push_back(&body);
        }
        engine.Step();
        for (auto* body : bodies) body->AddExplosionForce(400.0f, {0, -1, -1}, 5.0f);
    }
    Testing::TestEngine engine;
    std::vector<Rigidbody*> bodies;
};

void BM_PhysicsFrame24FallingPieces(benchmark::State& state) {
    FallingPieces pieces(24);
    for (auto _ : state) pieces.engine.Step();
    state.counters["bodies"] = double(PhysicsWorld::Current().SimulatedBodyCount());
}
BENCHMARK(BM_PhysicsFrame24FallingPieces)->Unit(benchmark::kMicrosecond);

// The first frames, while the pieces still touch and push each other apart.
void BM_PhysicsFirst30FramesOf24Pieces(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            FallingPieces pieces(24);
            state.ResumeTiming();
            pieces.engine.Step(30);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = 30;
}
BENCHMARK(BM_PhysicsFirst30FramesOf24Pieces)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycastAmong24Pieces(benchmark::State& state) {
    FallingPieces pieces(24);
    auto& world = PhysicsWorld::Current();
    for (auto _ : state) benchmark::DoNotOptimize(world.Raycast({0.5f, 0.1f, 5.0f}, {0, 0, -1}, 20.0f));
}
BENCHMARK(BM_PhysicsRaycastAmong24Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace
