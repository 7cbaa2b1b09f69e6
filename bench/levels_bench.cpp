// What pooling buys per shot: a pooled effect's spawn and return against building the same effect
// from its template and destroying it; and the cost of putting a level's area in place.

#include <benchmark/benchmark.h>

#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/universal_pool.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;

struct Effects {
    Effects() : templates(registry, engine.Engine().GetResources()) {
        for (auto& type : Platform::PresentationComponentTypes()) registry.RegisterAdder(std::string(type.name), type.add);
        RegisterSplotterComponents(registry);
        Orvane::Levels::RegisterLevelComponents(registry);
        auto& resources = engine.Engine().GetResources();
        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::SceneManager>().FromInstance(engine.Engine().Scenes());
        container.Bind<EffectsPoolsSettings>().FromInstance(
            Platform::LoadSettingsAsset<EffectsPoolsSettings>(resources, "Settings/EffectsPoolsSettings"));
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(
            Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings"));
        container.Bind<GameObjectsFactory>().AsSingle();
        container.Bind<IFactory<EffectId, BaseEffect>, EffectsFactory>().AsSingle();
        container.Bind<EffectsPool>().AsSingle();
        container.Start();
    }
    ~Effects() { container.Dispose(); }

    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::DiContainer container;
};

void BM_PooledBurstSpawnAndReturn(benchmark::State& state) {
    Effects effects;
    auto& pool = effects.container.Resolve<EffectsPool>();
    const EffectId burst{EffectType::BallsExplosion};
    for (auto _ : state) {
        auto& effect = pool.Spawn(burst, {"red", {0.0f, 1.0f, 0.0f}});
        effect.Despawn();
    }
}
BENCHMARK(BM_PooledBurstSpawnAndReturn);

void BM_BurstFromTemplateAndDestroy(benchmark::State& state) {
    Effects effects;
    auto& factory = effects.container.Resolve<GameObjectsFactory>();
    for (auto _ : state) {
        auto& object = factory.Create("Templates/Effects/BallsExplosion");
        object.Destroy();
        effects.engine.Engine().Scenes().RemoveDestroyed();
    }
}
BENCHMARK(BM_BurstFromTemplateAndDestroy);

void BM_AreaFromTemplate(benchmark::State& state) {
    Effects effects;
    Orvane::Levels::ResourceAreaTemplates areas(effects.templates, effects.engine.Engine().GetResources());
    auto area = areas.Load("Areas/dunes_wide");
    auto& parent = effects.engine.Engine().Scenes().Persistent().CreateObject("LevelParent");
    for (auto _ : state) {
        auto& root = area->Instantiate(parent.GetTransform(), effects.container);
        root.Destroy();
        effects.engine.Engine().Scenes().RemoveDestroyed();
    }
}
BENCHMARK(BM_AreaFromTemplate);

}  // namespace
