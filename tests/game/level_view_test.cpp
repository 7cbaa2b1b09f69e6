// The level view's preparation (the environment's sky, every ball, erased copy and colour indicator
// of the last level back to its pool, the colour queue set up, the weapon loaded) and the provider
// that finds the view on the area the level parent has in place.

#include <gtest/gtest.h>

#include "game/level_view/level_view.h"
#include "level/loading/area.h"
#include "support/harness.h"
#include "game_fakes.h"
#include "tools/tools.h"
#include "weapon_fakes.h"

namespace {

using namespace Orvane::Splotter;

// Runs a LevelView in a small engine scene against a container that holds the pools and spawners,
// with simple factories behind them. The fixture binds settings, factories, pools and spawners,
// starts the container, and only then builds the scene objects and injects the view. One test
// leaves an erased copy, a ball and an indicator in use before LoadLevel and checks that all three
// are returned. The other changes what the level parent reports and looks the view up again each
// time. The fixture's members stay open to the tests, which read or alter them directly.
class NoEffects final : public IFactory<EffectId, BaseEffect> {
public:
    // Create returns a reference, so there is no null to hand back: a test that asks for an effect
    // by mistake stops on the exception.
    BaseEffect& Create(const EffectId&) override { throw std::logic_error("no effects here"); }
};

// Builds each indicator in code and ignores the id, so the template named in the pool settings is
// not what the object is made from.
class PlainIndicators final : public IFactory<BulletIndicatorId, BulletIndicator> {
public:
    explicit PlainIndicators(Platform::DiContainer& container) : container(container) {}
    BulletIndicator& Create(const BulletIndicatorId&) override {
        auto& object = Platform::Engine::Current().Scenes().Persistent().CreateObject("Indicator");
        object.AddComponent<Platform::MeshRenderer>();
        auto& indicator = object.AddComponent<BulletIndicator>();
        // Injected by hand, because AddComponent is not given the container.
        indicator.InjectFrom(container);
        return indicator;
    }
    // Held by reference: the fixture declares its container before this factory, so the container
    // is destroyed after it.
    Platform::DiContainer& container;
};

// Reports whatever area the test puts in `area`. The loading calls complete at once and leave it
// alone, so a level change is played by assigning the pointer.
class OneAreaParent final : public Orvane::Levels::ILevelParent {
public:
    Orvane::Levels::Area* CurrentArea() const override { return area; }
    Platform::Task<> PreloadLevel(const Orvane::Levels::Level&) override { return Platform::Task<>::Completed(); }
    Platform::Task<> SetLevel(const Orvane::Levels::Level&) override { return Platform::Task<>::Completed(); }
    Platform::Task<> TryCleanUp() override { return Platform::Task<>::Completed(); }
    // Not owned; null stands for a parent with no area in place.
    Orvane::Levels::Area* area = nullptr;
};

class LevelViewTest : public ::testing::Test {
protected:
    LevelViewTest() {
        auto environments = std::make_shared<LevelsEnvironmentSettings>();
        // Both entries have the id "dusk" but different colours: a lookup that took the last one
        // would give a green sky instead of red over blue.
        nlohmann::json::parse(R"({"settings": [
            {"Id": "dusk", "SkyboxMaterial": {"Name": "DuskSky", "Colors": {"_SkyTop": "#FF0000", "_SkyBottom": "#0000FF"}}},
            {"Id": "dusk", "SkyboxMaterial": {"Name": "Shadowed", "Colors": {"_SkyTop": "#00FF00", "_SkyBottom": "#00FF00"}}}]})")
            .get_to(*environments);
        auto erased = std::make_shared<ErasedSectorsPoolsSettings>();
        nlohmann::json::parse(R"({"settings": [{"Template": "Templates/Pools/ErasedSector", "id": "Default"}]})").get_to(*erased);
        container.Bind<LevelsEnvironmentSettings>().FromInstance(environments);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        // Left without entries, which fits the factory that refuses to make effects.
        container.Bind<EffectsPoolsSettings>().FromInstance(std::make_shared<EffectsPoolsSettings>());
        container.Bind<ErasedSectorsPoolsSettings>().FromInstance(erased);
        auto indicatorSettings = std::make_shared<BulletsIndicatorsPoolsSettings>();
        nlohmann::json::parse(R"({"settings": [{"Template": "Templates/Pools/BulletIndicator", "id": "Simple"}]})").get_to(*indicatorSettings);
        container.Bind<BulletsIndicatorsPoolsSettings>().FromInstance(indicatorSettings);
        container.Bind<IFactory<BulletIndicatorId, BulletIndicator>, PlainIndicators>().FromInstance(indicators);
        container.Bind<BulletsIndicatorsPool>().AsSingle();
        container.Bind<BulletsIndicatorsSpawner>().AsSingle();
        // A fixed seed makes the random draws the same in every run.
        container.Bind<Orvane::Levels::IRandom, Orvane::Levels::StdRandom>().FromInstance(std::make_shared<Orvane::Levels::StdRandom>(Orvane::Levels::RandomSeed{1u}));
        container.Bind<IFactory<EffectId, BaseEffect>, NoEffects>().FromInstance(effects);
        container.Bind<IFactory<ErasedSectorId, ErasedSector>, GameFakes::CodeCopies>().FromInstance(copies);
        container.Bind<EffectsPool>().AsSingle();
        container.Bind<EffectsSpawner>().AsSingle();
        container.Bind<ErasedSectorsPool>().AsSingle();
        container.Bind<ErasedSectorsSpawner>().AsSingle();
        auto ballSettings = std::make_shared<BulletPoolsSettings>();
        ballSettings->settings.push_back({"Templates/Pools/Ball", {}, {}});
        container.Bind<BulletPoolsSettings>().FromInstance(ballSettings);
        container.Bind<IFactory<BulletId, BaseBullet>, WeaponFakes::CodeBalls>().FromInstance(balls);
        container.Bind<BulletsPool>().AsSingle();
        container.Bind<BulletsSpawner>().AsSingle();
        // Bound from the fixture's own member, so a test can read its `setups` counter after
        // LoadLevel.
        container.Bind<IBulletsColorProvider, WeaponFakes::ScriptedColors>().FromInstance(colors);
        auto palette = std::make_shared<PaletteSettings>();
        nlohmann::json::parse(R"({"colors": [{"id": "red", "color": "#FF0000"}]})").get_to(*palette);
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        // One object under three types: a parent registered through IRegistry is the one that
        // readers of IProvider get.
        container.Bind<Orvane::IProvider<Orvane::Levels::ILevelParent>, Orvane::IRegistry<Orvane::Levels::ILevelParent>, Orvane::Provider<Orvane::Levels::ILevelParent>>().AsSingle();
        container.Bind<ILevelViewProvider, LevelViewProvider>().AsSingle();
        // Comes after the last binding and before the first InjectFrom on the view, which needs
        // the bound services.
        container.Start();

        auto& scene = test.Engine().Scenes().Persistent();
        sky = &scene.CreateObject("Environment").AddComponent<Platform::RenderSettings>();
        auto& root = scene.CreateObject("harbor");
        // The area and the view sit on the same object, which is how the provider gets from the
        // one to the other.
        root.AddComponent<Orvane::Levels::Area>().AreaId = "harbor";
        view = &root.AddComponent<LevelView>();
        view->environmentSettingsId = "dusk";
        view->InjectFrom(container);
        // The parent knows its area from here on, but it is not registered yet; the provider test
        // does that itself.
        parent.area = root.GetComponent<Orvane::Levels::Area>();
    }

    // Declared first because the factories below take a reference to it in their initialisers.
    // Members are destroyed in reverse order, so the engine with its scene objects also goes
    // before the container.
    Platform::DiContainer container;
    NoEffects effects;
    GameFakes::CodeCopies copies{container};
    WeaponFakes::CodeBalls balls{container};
    WeaponFakes::ScriptedColors colors;
    PlainIndicators indicators{container};
    OneAreaParent parent;
    Testing::TestEngine test;
    Platform::RenderSettings* sky = nullptr;
    LevelView* view = nullptr;
};

// Each kind of leftover is checked twice, by the object's own despawned flag and by its spawner's
// list, since a copy could be returned and still be listed.
TEST_F(LevelViewTest, LoadLevelSetsTheFirstMatchingSkyAndReturnsTheLastLevelsCopies) {
    auto& spawner = container.Resolve<ErasedSectorsSpawner>();
    Platform::PieChartMesh* chart = &test.Engine().Scenes().Persistent().CreateObject("Chart").AddComponent<Platform::PieChartMesh>();
    auto& copy = spawner.EraseSector(chart->AddElement("Sector", 1.0f, glm::vec4(1.0f)));
    ASSERT_FALSE(copy.IsDespawned());
    auto& ballSpawner = container.Resolve<BulletsSpawner>();
    auto& ball = ballSpawner.CreateBullet({true, "red", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f}, BulletId{});
    auto& indicator = container.Resolve<BulletsIndicatorsSpawner>().Create({}, {});
    ASSERT_FALSE(indicator.IsDespawned());

    view->LoadLevel();
    EXPECT_TRUE(indicator.IsDespawned()) << "the last level's colour indicators go back too";
    EXPECT_TRUE(container.Resolve<BulletsIndicatorsSpawner>().LoadedItems().empty());
    EXPECT_EQ(sky->skyTop, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(sky->skyBottom, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(copy.IsDespawned());
    EXPECT_TRUE(spawner.ErasedSectors().empty());
    EXPECT_TRUE(ball.IsDespawned()) << "the last level's balls go back too";
    EXPECT_TRUE(ballSpawner.LoadedItems().empty());
    // One LoadLevel has run so far, hence exactly one setup; the second call comes only at the end
    // of the test.
    EXPECT_EQ(colors.setups, 1) << "the colour queue is set up for the level";
    EXPECT_EQ(view->LevelWeaponData.Weapon, nullptr) << "an area without weapon loader loads none";
    // `copy` is a reference, so equal addresses mean that the pool reused the object and did not
    // have a new one made.
    auto& again = spawner.EraseSector(*chart->Elements()[0]);
    EXPECT_EQ(&again, &copy) << "the returned copy is handed out again";

    view->environmentSettingsId = "moon";
    EXPECT_THROW(view->LoadLevel(), std::invalid_argument) << "an environment id without entry";
}

// FindLevelView is called again after each change, and Level() is read only after it: no parent,
// then a parent with an area, then a parent without one.
TEST_F(LevelViewTest, TheProviderFindsTheViewOnTheAreaInPlace) {
    auto& views = container.Resolve<ILevelViewProvider>();
    views.FindLevelView();
    EXPECT_EQ(views.Level(), nullptr) << "no level parent yet";
    container.Resolve<Orvane::IRegistry<Orvane::Levels::ILevelParent>>().Registry(parent);
    views.FindLevelView();
    EXPECT_EQ(views.Level(), view);
    // Only the pointer is cleared. The view still exists in the scene, so the null below must come
    // from the parent's answer and not from a destroyed object.
    parent.area = nullptr;
    views.FindLevelView();
    EXPECT_EQ(views.Level(), nullptr) << "the view of an area no longer in place is not kept";
}

}  // namespace
