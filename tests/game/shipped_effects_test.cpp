// The shipped effect templates through the real template builder and pools: every effect shows and
// plays when spawned, and only the dust stays behind when the level's effects are cleared.

#include <gtest/gtest.h>

#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/pool_ids.h"
#include "game/pools/universal_pool.h"
#include "game/splotter.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;

TEST(ShippedEffectsTest, EveryEffectShowsWhenSpawnedAndOnlyDustOutlivesTheClear) {
    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    // Both sets of component types go into the registry before a template is built from it, so
    // that the shipped templates can name platform and game components alike.
    Testing::RegisterPresentationTypes(registry);
    RegisterSplotterComponents(registry);
    auto& resources = engine.Engine().GetResources();
    Platform::TemplateBuilder templates(registry, resources);

    Platform::DiContainer container;
    container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
    container.Bind<Platform::SceneManager>().FromInstance(engine.Engine().Scenes());
    // The shipped settings are bound here, not made-up ones, so a wrong template path or a missing
    // effect entry in the asset fails this test.
    container.Bind<EffectsPoolsSettings>().FromInstance(
        Platform::LoadSettingsAsset<EffectsPoolsSettings>(resources, "Settings/EffectsPoolsSettings"));
    container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(
        Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings"));
    container.Bind<GameObjectsFactory>().AsSingle();
    container.Bind<IFactory<EffectId, BaseEffect>, EffectsFactory>().AsSingle();
    container.Bind<EffectsPool>().AsSingle();
    container.Bind<EffectsSpawner>().AsSingle();
    container.Start();
    auto& spawner = container.Resolve<EffectsSpawner>();

    // Pointers are kept in spawn order, and the checks after the clear depend on it: 0 is the
    // explosion, 1 the confetti, 2 the dust.
    std::vector<BaseEffect*> effects;
    for (auto type : {EffectType::BallsExplosion, EffectType::Confetti, EffectType::Dust}) {
        auto& effect = spawner.Create(EffectId{type}, {"any", {1.0f, 2.0f, 3.0f}});
        effect.Play();
        effects.push_back(&effect);
    }
    // Particles come out as frames pass, so the check for a non-empty system has to wait for these
    // two.
    engine.Step(2);
    for (auto* effect : effects) {
        SCOPED_TRACE(effect->Owner().Name());
        EXPECT_TRUE(effect->Owner().ActiveInHierarchy());
        EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
        auto* particles = effect->Owner().GetComponent<Platform::ParticleSystem>();
        // Stops before the next line follows a null pointer when a template has no particle system
        // on its root object.
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(particles->Particles().empty());
    }
    // Clearing switches the explosion and the confetti off but doesn't destroy them, so the
    // pointers can still be read below. The dust stays active.
    spawner.Clear();
    EXPECT_FALSE(effects[0]->Owner().ActiveSelf());
    EXPECT_FALSE(effects[1]->Owner().ActiveSelf());
    EXPECT_TRUE(effects[2]->Owner().ActiveSelf());
    container.Dispose();
}

}  // namespace
