// The colour indicators from the shipped template and pool settings: the weapon's load shows the
// first two loaded colours, large then small; each shot drops and recolours them in place; the end
// of the level returns them all.

#include <gtest/gtest.h>

#include "game/completion/completion.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/render.h"
#include "support/harness.h"
#include "game_fakes.h"

namespace {

using namespace Orvane::Splotter;

// The palette below gives three components per colour; the renderer's colour is compared as four,
// with alpha 1.
const glm::vec4 Red{1, 0, 0, 1}, Blue{0, 0, 1, 1}, Green{0, 1, 0, 1};

// Runs the game's own pool, factory, spawner and indicator container on the shipped settings. The
// palette, the list of loaded colours and the colour-blind switch are the test's, so a test drives
// everything by editing colors.active and then invoking one of its events.
class IndicatorsTest : public ::testing::Test {
protected:
    IndicatorsTest() : templates(registry, engine.Engine().GetResources()) {
        Testing::RegisterPresentationTypes(registry);
        RegisterSplotterComponents(registry);
        auto& resources = engine.Engine().GetResources();
        auto palette = std::make_shared<PaletteSettings>();
        // The ids are what the tests put into colors.active; an indicator's expected colour is the
        // entry with that id.
        nlohmann::json::parse(R"({"colors": [{"id": "red", "color": [1, 0, 0]}, {"id": "blue", "color": [0, 0, 1]},
            {"id": "green", "color": [0, 1, 0]}]})").get_to(*palette);
        Orvane::Levels::DeclareLevelSignals(bus);
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::SceneManager>().FromInstance(engine.Engine().Scenes());
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        container.Bind<IBulletsColorProvider, GameFakes::ListedColors>().FromInstance(colors);
        container.Bind<BulletsIndicatorsPoolsSettings>().FromInstance(
            Platform::LoadSettingsAsset<BulletsIndicatorsPoolsSettings>(resources, "Settings/BulletsIndicatorsPoolsSettings"));
        container.Bind<GameObjectsFactory>().AsSingle();
        container.Bind<IFactory<BulletIndicatorId, BulletIndicator>, BulletsIndicatorsFactory>().AsSingle();
        container.Bind<BulletsIndicatorsPool>().AsSingle().NonLazy();
        container.Bind<BulletsIndicatorsSpawner>().AsSingle();
        container.Bind<SymbolKit>().AsSingle();
        container.Bind<IColourBlindMode, GameFakes::ModeSwitch>().AsSingle();
        container.Bind<Platform::MainCamera>().FromInstance(std::make_shared<Platform::MainCamera>());
        container.Bind<IMainCameraSource, EngineMainCamera>().AsSingle();
        container.Start();

        auto& level = engine.Engine().Scenes().Persistent().CreateObject("Level");
        auto& point = engine.Engine().Scenes().Persistent().CreateObject("Point");
        point.GetTransform().localPosition = {2.0f, 1.0f, -3.0f};
        indicators = &level.AddComponent<BulletsIndicatorContainer>();
        indicators->indicatorsPoint = &point.GetTransform();
        // Indicators are laid out from the point towards negative x, one space apart: the first at
        // x = 2.0, the second at 2.0 - 0.5 = 1.5. The first takes scaleMax and the second
        // scaleMin.
        indicators->space = 0.5f;
        indicators->scaleMax = 0.4f;
        indicators->scaleMin = 0.2f;
        indicators->InjectFrom(container);
    }

    static glm::vec4 ColorOf(const BulletIndicator* indicator) {
        return indicator->Owner().GetComponent<Platform::MeshRenderer>()->GetColor();
    }
    std::vector<glm::vec4> Colors() const {
        std::vector<glm::vec4> out;
        for (auto* i : indicators->VisibleIndicators()) out.push_back(ColorOf(i));
        return out;
    }
    BulletsIndicatorsPool& Pool() { return container.Resolve<BulletsIndicatorsPool>(); }
    // Counts what the pool has handed out rather than what the container lists, so an indicator
    // dropped from the list but not returned still shows. The empty id is the one the spawner is
    // given in these tests too.
    size_t ShownCount() { return Pool().PoolOf({}).NumActive(); }

    // Order matters: templates is constructed from the registry and the engine's resources, so
    // both come before it. The container is declared after the instances bound into it and so is
    // destroyed before them.
    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::SignalBus bus;
    GameFakes::ListedColors colors;
    Platform::DiContainer container;
    BulletsIndicatorContainer* indicators = nullptr;
};

TEST_F(IndicatorsTest, TheLoadShowsTheFirstTwoColoursLargeThenSmall) {
    struct Case {
        std::vector<std::string> loaded;
        std::vector<glm::vec4> shown;
    };
    // The cases run on one fixture without a reset, so each load starts with the previous one's
    // indicators still out. The last case has a third colour, which gets no indicator.
    const std::vector<Case> cases = {{{}, {}}, {{"red"}, {Red}}, {{"red", "blue"}, {Red, Blue}}, {{"green", "red", "blue"}, {Green, Red}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.loaded));
        // The event carries no colours; listeners read the list, so it has to be changed before
        // the event is invoked.
        colors.active = c.loaded;
        colors.activeColorsSetup.Invoke();
        EXPECT_EQ(Colors(), c.shown);
        EXPECT_EQ(ShownCount(), c.shown.size()) << "the last load's indicators went back first";
        const auto& shown = indicators->VisibleIndicators();
        for (size_t k = 0; k < shown.size(); ++k) {
            const auto& t = shown[k]->GetTransform();
            EXPECT_TRUE(shown[k]->Owner().ActiveSelf());
            EXPECT_EQ(t.Position(), glm::vec3(2.0f - 0.5f * float(k), 1.0f, -3.0f));
            EXPECT_EQ(t.localScale, glm::vec3(k == 0 ? 0.4f : 0.2f));
        }
    }
    // The four loads show 0, 1, 2 and 2 indicators, five in all, from two objects. Spawning before
    // returning the old ones would need four objects at the last load.
    EXPECT_EQ(Pool().PoolOf({}).NumTotal(), 2u) << "never more than two made: returned ones are handed out again";
}

TEST_F(IndicatorsTest, EachShotDropsAndRecoloursInPlace) {
    colors.active = {"red", "blue", "green"};
    colors.activeColorsSetup.Invoke();
    // A copy of the pointers, not a reference, so it still names the original two after the
    // container's own list shrinks.
    const auto first = indicators->VisibleIndicators();
    ASSERT_EQ(first.size(), 2u);
    const glm::vec3 front = first[0]->GetTransform().Position(), back = first[1]->GetTransform().Position();

    // A shot takes the front colour off the list. Three were loaded, so two remain and neither
    // indicator goes: the first turns from red to blue, the second from blue to green.
    colors.active = {"blue", "green"};
    colors.activeColorsChanged.Invoke();
    EXPECT_EQ(indicators->VisibleIndicators(), first) << "the same indicators";
    EXPECT_EQ(Colors(), (std::vector<glm::vec4>{Blue, Green}));
    EXPECT_EQ(first[0]->GetTransform().Position(), front);
    EXPECT_EQ(first[1]->GetTransform().Position(), back);
    EXPECT_EQ(first[1]->GetTransform().localScale, glm::vec3(0.2f)) << "scales stay";

    // With one colour left the second indicator is returned, and the first stays in front and
    // takes the colour.
    colors.active = {"green"};
    colors.activeColorsChanged.Invoke();
    EXPECT_EQ(Colors(), (std::vector<glm::vec4>{Green}));
    EXPECT_EQ(indicators->VisibleIndicators().front(), first[0]);
    // The pointer is still good after the return, because the pool keeps the object and only
    // deactivates it.
    EXPECT_TRUE(first[1]->IsDespawned());
    EXPECT_FALSE(first[1]->Owner().ActiveSelf());
    EXPECT_EQ(ShownCount(), 1u);

    colors.active = {};
    colors.activeColorsChanged.Invoke();
    EXPECT_TRUE(indicators->VisibleIndicators().empty());
    EXPECT_EQ(ShownCount(), 0u);
}

TEST_F(IndicatorsTest, TheLevelsEndReturnsEveryIndicatorAndStopsListening) {
    colors.active = {"red", "blue"};
    colors.activeColorsSetup.Invoke();
    ASSERT_EQ(ShownCount(), 2u);
    bus.FireWithInterfaces(Orvane::Levels::LevelCompleting{});
    EXPECT_EQ(ShownCount(), 0u);
    EXPECT_TRUE(indicators->VisibleIndicators().empty());
    // The list still holds red and blue, so a container that was still listening would show two
    // indicators again.
    colors.activeColorsSetup.Invoke();
    EXPECT_EQ(ShownCount(), 0u) << "a level that ended shows nothing more";
}

TEST_F(IndicatorsTest, ASecondDespawnChangesNothing) {
    auto& spawner = container.Resolve<BulletsIndicatorsSpawner>();
    // The second argument is position, then scale.
    auto& one = spawner.Create({}, {glm::vec3(1.0f), glm::vec3(1.0f)});
    one.Despawn();
    // Were the second call to return it again, the pool would hold the same object twice and hand
    // it to both of the next two callers. The count of one and the two differing addresses below
    // rule that out.
    one.Despawn();
    EXPECT_TRUE(one.IsDespawned());
    EXPECT_EQ(Pool().PoolOf({}).NumInactive(), 1u);
    auto& again = spawner.Create({}, {glm::vec3(2.0f), glm::vec3(1.0f)});
    auto& other = spawner.Create({}, {glm::vec3(3.0f), glm::vec3(1.0f)});
    EXPECT_EQ(&again, &one) << "the returned indicator is handed out again";
    EXPECT_NE(&other, &one) << "once only";
    EXPECT_EQ(again.GetTransform().Position(), glm::vec3(2.0f));
}

}  // namespace
