// The shipped erased-sector template through the real template builder and pool: a copy made from
// it takes the sector's place, falls and spins, and is handed out again after the spawner's clear.

#include <gtest/gtest.h>

#include "game/erased/erased_sectors.h"
#include "game/splotter.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;

TEST(ShippedErasedSectorTest, ACopyFromTheTemplateFallsSpinsAndIsReused) {
    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    Testing::RegisterPresentationTypes(registry);
    RegisterSplotterComponents(registry);
    auto& resources = engine.Engine().GetResources();
    Platform::TemplateBuilder templates(registry, resources);

    Platform::DiContainer container;
    container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
    container.Bind<Platform::SceneManager>().FromInstance(engine.Engine().Scenes());
    container.Bind<ErasedSectorsPoolsSettings>().FromInstance(
        Platform::LoadSettingsAsset<ErasedSectorsPoolsSettings>(resources, "Settings/ErasedSectorsPoolsSettings"));
    // A fixed seed makes the copy's random motion the same on each run, so the fall and spin
    // thresholds below can't pass one time and fail the next.
    container.Bind<Orvane::Levels::IRandom, Orvane::Levels::StdRandom>().FromInstance(std::make_shared<Orvane::Levels::StdRandom>(Orvane::Levels::RandomSeed{3u}));
    container.Bind<GameObjectsFactory>().AsSingle();
    container.Bind<IFactory<ErasedSectorId, ErasedSector>, ErasedSectorsFactory>().AsSingle();
    container.Bind<ErasedSectorsPool>().AsSingle();
    container.Bind<ErasedSectorsSpawner>().AsSingle();
    container.Start();
    auto& spawner = container.Resolve<ErasedSectorsSpawner>();

    auto& disc = engine.Engine().Scenes().Persistent().CreateObject("Disc");
    disc.GetTransform().localPosition = {0.0f, 2.0f, 0.0f};
    auto& chart = disc.AddComponent<Platform::PieChartMesh>();
    // With 1 here and 3 for the other element the sector takes 1 / 4 of the disc, so the copy is
    // made from a real wedge, not a full circle.
    auto& sector = chart.AddElement("Sector", 1.0f, glm::vec4(1, 0, 0, 1));
    chart.AddElement("Other", 3.0f, glm::vec4(0, 0, 1, 1));
    chart.Apply();

    auto& copy = spawner.EraseSector(sector);
    // Stored by value before the engine steps, because the copy's transform moves with its body
    // afterwards.
    const glm::vec3 start = copy.GetTransform().Position();
    EXPECT_EQ(start, sector.primitive->GetTransform().Position());
    EXPECT_TRUE(copy.Owner().ActiveSelf());
    // Thirty frames are half a second at sixty a second, enough for the copy to drop by more than
    // 0.5 and for its turning to show.
    engine.Step(30);
    auto& body = *copy.Owner().GetComponent<Platform::Rigidbody>();
    EXPECT_LT(copy.GetTransform().Position().y, start.y - 0.5f);
    EXPECT_GT(glm::length(body.AngularVelocity()), 0.1f);

    // The clear returns the copy to the pool switched off. It isn't destroyed, so the reference
    // stays good for the next two checks.
    spawner.Clear();
    EXPECT_FALSE(copy.Owner().ActiveSelf());
    // Comparing addresses proves the reuse: the same object must come back for the next erased
    // sector, not a second one built from the template.
    EXPECT_EQ(&spawner.EraseSector(sector), &copy);
    container.Dispose();
}

}  // namespace
