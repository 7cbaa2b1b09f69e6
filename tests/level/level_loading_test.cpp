// Putting a level's area in place: the template parent's reuse rules, the scene parent's
// unload-before-load, the refused area ids, the two preparation commands and the validator report.

#include <gtest/gtest.h>

#include <set>

#include "level/configs/level_provider.h"
#include "level/loading/level_commands.h"
#include "level/loading/levels_validator.h"
#include "level/loading/prefab_level_parent.h"
#include "level/loading/scene_level_parent.h"
#include "platform/async.h"
#include "platform/di.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace {

using namespace Orvane::Levels;
using Orvane::IProvider;
using Orvane::IRegistry;
using Orvane::Provider;

// Runs the two level parents, the two level commands and the validator against an in-memory
// engine, with fakes in place of the area templates and the level state. The parent fixtures bind
// a container, put the parent component on an object and inject it. The parent registers with the
// provider when it starts, so the engine must step before the provider is asked for its instance.
// SetLevel answers with a task: the template parent has finished it on return, while the scene
// parent needs further engine steps. Outcomes are read from the current area, from counters and
// event lists in the fakes and fixtures, and from what the task throws.
std::shared_ptr<LevelConfig> MakeConfig(const std::string& levelId, const std::string& areaId) {
    auto config = std::make_shared<LevelConfig>();
    config->LevelId = levelId;
    config->AreaId = areaId;
    return config;
}

// An empty levelId is replaced by one made from the number, so MakeLevel(3, "Dunes") carries the
// config id level_3. Each call makes its own config record, so two levels with equal arguments
// still hold different configs.
Level MakeLevel(int number, const std::string& areaId, const std::string& levelId = "") {
    return Level{number, MakeConfig(levelId.empty() ? "level_" + std::to_string(number) : levelId, areaId)};
}

// Builds "<id>/Area" trees and counts what it was asked for.
class FakeAreaTemplates final : public IAreaTemplateSource {
public:
    // Holds a plain reference to the fake that made it, so that an instantiation can be counted
    // there. The fake must therefore outlive the templates it hands out, including those a parent
    // keeps cached.
    class Template final : public AreaTemplate {
    public:
        Template(FakeAreaTemplates& owner, std::string id) : owner(owner), id(std::move(id)) {}
        // The new object becomes a child of the parent's own object, and its Area carries the id
        // that the tests read back through CurrentArea. The container is left unused, as nothing
        // here needs injection.
        Platform::GameObject& Instantiate(Platform::Transform& parent, Platform::DiContainer&) const override {
            ++owner.instantiations;
            auto& root = parent.Owner().CreateChild(id);
            root.AddComponent<Area>().AreaId = id;
            return root;
        }
        FakeAreaTemplates& owner;
        std::string id;
    };

    std::shared_ptr<const AreaTemplate> Load(const std::string& resourcePath) override {
        // Recorded before the check, so the list shows every path that was asked for, found or
        // not.
        requested.push_back(resourcePath);
        // "Areas/Meadow" gives "Meadow". Without a slash, npos + 1 wraps to 0 and the whole path
        // becomes the id, but the prefix test below then refuses it.
        auto id = resourcePath.substr(resourcePath.find('/') + 1);
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test. A null template is how an unknown area is reported; the parent turns it
        // into its not-found error.
        if (resourcePath.rfind("Areas/", 0) != 0 || !known.contains(id)) return nullptr;
        return std::make_shared<Template>(*this, id);
    }
    // The set yields the ids sorted and without duplicates: Dunes, then Meadow.
    std::vector<std::string> ShippedAreaIds() override { return {known.begin(), known.end()}; }

    std::set<std::string> known{"Meadow", "Dunes"};
    std::vector<std::string> requested;
    int instantiations = 0;
};

class FakeStates final : public ILevelStateProvider {
public:
    Platform::Sink<LevelState, LevelState> OnStateChanged() override { return changed; }
    LevelState CurrentState() const override { return state; }
    // The new state is stored before the event goes out, so a listener that asks for CurrentState
    // during the call already sees it.
    void Set(LevelState to) {
        auto from = state;
        state = to;
        changed.Invoke(from, to);
    }
    LevelState state = LevelState::None;
    Platform::Event<LevelState, LevelState> changed;
};

class PrefabLevelParentTest : public ::testing::Test {
protected:
    PrefabLevelParentTest() {
        // One single Provider stands behind both interfaces: the parent registers through one and
        // the tests fetch it through the other.
        container.Bind<IProvider<ILevelParent>, IRegistry<ILevelParent>, Provider<ILevelParent>>().AsSingle();
        container.Bind<ILevelStateProvider, FakeStates>().FromInstance(states);
        container.Bind<IAreaTemplateSource, FakeAreaTemplates>().FromInstance(templates);
        container.Bind<PrefabAreaFactory>().AsSingle();
        auto& object = engine.Engine().Scenes().Persistent().CreateObject("LevelParent");
        parent = &object.AddComponent<PrefabLevelParent>();
        // The bindings above must be in place before this call, and the call must come before the
        // step that starts the component.
        Platform::InjectGameObject(container, object);
        engine.Step();  // Start: registers itself
    }

    // Goes through the provider instead of the parent field, so it also proves that the
    // registration worked. Get rethrows a failure, which keeps a failed placement from passing as
    // a mere null area.
    Area* Set(const Level& level) {
        auto task = container.Resolve<IProvider<ILevelParent>>().Instance().SetLevel(level);
        EXPECT_TRUE(task.IsDone());  // the template parent completes synchronously
        task.Get();
        return parent->CurrentArea();
    }

    Testing::TestEngine engine;
    Platform::DiContainer container;
    FakeStates states;
    FakeAreaTemplates templates;
    PrefabLevelParent* parent = nullptr;
};

// Follows the reuse rule through its cases: same id and never started keeps the area, while a
// started level, another id or the force flag replaces it. The instantiation count goes 1, 2, 3, 4
// and rises just when a replacement is due.
TEST_F(PrefabLevelParentTest, KeepsAnUnstartedAreaAndReplacesOneThatWasPlayed) {
    Area* first = Set(MakeLevel(1, "Meadow"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AreaId, "Meadow");
    EXPECT_EQ(Set(MakeLevel(1, "Meadow")), first);
    EXPECT_EQ(Set(MakeLevel(2, "Meadow")), first);  // same area id, still never started
    EXPECT_EQ(templates.instantiations, 1);

    states.Set(LevelState::Started);
    // Fetched while the area is still in place, so the check after the replacement need not go
    // through the old component.
    auto& firstObject = first->Owner();
    Area* second = Set(MakeLevel(2, "Meadow"));
    EXPECT_EQ(templates.instantiations, 2);
    EXPECT_TRUE(firstObject.IsDestroyed());
    EXPECT_FALSE(second->Owner().IsDestroyed());
    // The state is still Started at this point. What marks an area as used is a change to Started
    // after it was placed, not the state at the time of the call.
    EXPECT_EQ(Set(MakeLevel(2, "Meadow")), second);  // the fresh one is unused again
    EXPECT_EQ(templates.requested, std::vector<std::string>{"Areas/Meadow"});  // templates are cached

    Area* dunes = Set(MakeLevel(3, "Dunes"));  // another area always replaces
    EXPECT_EQ(dunes->AreaId, "Dunes");
    EXPECT_TRUE(second->Owner().IsDestroyed());
    EXPECT_EQ(templates.instantiations, 3);

    // The Dunes area was never started and has the right id, so without the flag it would be kept
    // and the count would stay at 3.
    parent->forceRecreateLevel = true;
    EXPECT_NE(Set(MakeLevel(3, "Dunes")), dunes);
    EXPECT_EQ(templates.instantiations, 4);
}

// "Tundra" is a well-formed id that the template source does not know. The others are refused
// before a path is built from them: they climb out of the folder, contain a slash or a space, are
// empty, or name one of the program's scenes.
TEST_F(PrefabLevelParentTest, RefusesUnknownAndUnsafeAreaIdsWithTheNotFoundError) {
    for (std::string id : {"Tundra", "../Settings/PaletteSettings", "Game", "Loader", "Splash", "", "Mea dow", "Areas/Meadow"}) {
        SCOPED_TRACE(id);
        // The refusal arrives inside the task and not as an exception from the call, so a caller
        // that awaits it gets a faulted task.
        auto task = parent->SetLevel(MakeLevel(1, id));
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.Get();
        } catch (const std::invalid_argument& e) {
            // The message repeats the id exactly as given; for the empty id this leaves two spaces
            // in a row. An exception of another type would escape the catch and fail the test.
            EXPECT_EQ(std::string(e.what()), "Area with id " + id + " wasn't found");
        }
    }
    // Only the plain unknown id ever reached the resources.
    EXPECT_EQ(templates.requested, std::vector<std::string>{"Areas/Tundra"});
    EXPECT_EQ(parent->CurrentArea(), nullptr);
}

// An area scene per area id, and the game scene holding the parent.
class SceneLevelParentTest : public ::testing::Test {
protected:
    // Scenes are registered as functions that fill them on loading. The parent pointer is set by
    // the one for "Game", so it stays null until that scene has been loaded.
    SceneLevelParentTest() {
        container.Bind<IProvider<ILevelParent>, IRegistry<ILevelParent>, Provider<ILevelParent>>().AsSingle();
        auto& scenes = engine.Engine().Scenes();
        container.Bind<Platform::SceneManager>().FromInstance(scenes);
        for (std::string id : {"Meadow", "Dunes"})
            scenes.Register(id, [id](Platform::Scene& scene) { scene.CreateObject("Root").AddComponent<Area>().AreaId = id; });
        scenes.Register("Game", [this](Platform::Scene& scene) {
            auto& object = scene.CreateObject("LevelParent");
            parent = &object.AddComponent<SceneLevelParent>();
            Platform::InjectGameObject(container, object);
        });
        // Registered although it stays empty, so that its refusal later cannot be explained by a
        // missing scene.
        scenes.Register("Loader", [](Platform::Scene&) {});
        // Each load entry also notes the scene that is active at that moment, or "-" for none, so
        // one list checks both the order of events and the active scene.
        loaded = scenes.SceneLoaded().Subscribe([this, &scenes](Platform::Scene& s) {
            events.push_back("load " + s.Name() + " (active " + (scenes.ActiveScene() ? scenes.ActiveScene()->Name() : "-") + ")");
        });
        unloaded = scenes.SceneUnloaded().Subscribe([this](Platform::Scene& s) { events.push_back("unload " + s.Name()); });
        scenes.LoadSceneAsync("Game");
        // These steps let the game scene load and its parent register. The scene is then made
        // active by hand and its own entries are cleared, so each test begins with an empty list.
        engine.Step(2);
        game = scenes.GetSceneByName("Game");
        scenes.SetActiveScene(game);
        events.clear();
    }

    // The step limit turns a task that never finishes into a failed assertion instead of a hang.
    // ASSERT_TRUE returns from this helper alone, not from the calling test, and needs the helper
    // to return void.
    void Set(const Level& level) {
        auto task = container.Resolve<IProvider<ILevelParent>>().Instance().SetLevel(level);
        for (int i = 0; i < 20 && !task.IsDone(); ++i) engine.Step();
        ASSERT_TRUE(task.IsDone());
        task.Get();
    }

    Testing::TestEngine engine;
    Platform::DiContainer container;
    SceneLevelParent* parent = nullptr;
    Platform::Scene* game = nullptr;
    std::vector<std::string> events;
    Platform::Connection loaded, unloaded;
};

// After each SetLevel the area scene is the active one, yet each load is logged with Game active.
// The parent must therefore have switched back to its own scene first, and the unload entry stands
// before the next load.
TEST_F(SceneLevelParentTest, UnloadsTheLastAreaSceneBeforeLoadingTheNextWithItsOwnSceneActiveBetween) {
    auto& scenes = engine.Engine().Scenes();
    Set(MakeLevel(1, "Meadow"));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Meadow");
    ASSERT_NE(parent->CurrentArea(), nullptr);
    EXPECT_EQ(parent->CurrentArea()->AreaId, "Meadow");

    Set(MakeLevel(2, "Dunes"));
    Set(MakeLevel(3, "Dunes"));  // a fresh scene also for the same area
    EXPECT_EQ(events, (std::vector<std::string>{"load Meadow (active Game)", "unload Meadow", "load Dunes (active Game)",
                                                "unload Dunes", "load Dunes (active Game)"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Dunes");
    EXPECT_EQ(parent->CurrentArea()->AreaId, "Dunes");

    // The event list was compared earlier, so the clean-up is judged by its result: the game scene
    // is active again and no area is left. Should the task not finish in five steps, these checks
    // fail.
    auto cleanUp = parent->TryCleanUp();
    for (int i = 0; i < 5 && !cleanUp.IsDone(); ++i) engine.Step();
    EXPECT_EQ(scenes.ActiveScene(), game);
    EXPECT_EQ(parent->CurrentArea(), nullptr);
}

// Loader and Game are registered and could be loaded, so their refusal comes from the parent's own
// rule, while Unknown has no scene at all. The empty event list shows that nothing was loaded on
// the way to the error.
TEST_F(SceneLevelParentTest, NeverLoadsTheProgramsOwnScenesAsAnArea) {
    for (std::string id : {"Loader", "Game", "Unknown"}) {
        auto task = parent->SetLevel(MakeLevel(1, id));
        for (int i = 0; i < 5 && !task.IsDone(); ++i) engine.Step();
        ASSERT_TRUE(task.IsFaulted()) << id;
        EXPECT_THROW(task.Get(), std::invalid_argument);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.Engine().Scenes().GetSceneByName("Loader"), nullptr);
}

class FixedLevelProvider final : public ILevelProvider {
public:
    // Answers 0 when no level is set, which lies below the first level number, 1.
    int CurrentLevelNumber() const override { return current ? current->LevelNumber : 0; }
    const std::optional<Level>& CurrentLevel() const override { return current; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    // Ignores the number and dereferences the current level, so a test must set that level first.
    // The empty MoveTo and MoveToNext leave it as it is.
    Level GetLevelByNumber(int) override { return *current; }
    std::optional<Level> current;
};

class LevelCommandsTest : public ::testing::Test {
protected:
    LevelCommandsTest() {
        DeclareLevelSignals(bus);
        // The id is given by hand, since the default would be level_4; the expected log text can
        // then tell the number from the id.
        levels.current = MakeLevel(4, "Meadow", "m2");
    }
    Testing::TestEngine engine;
    Platform::SignalBus bus;
    FixedLevelProvider levels;
};

// PrepareLevel goes out within Run itself, as the list is checked right after the call. The signal
// that releases the command is default-made and carries none of the prepared level, so the command
// does not compare levels.
TEST_F(LevelCommandsTest, PrepareHoldsUntilTheFirstReadySignalWhoeverFiresIt) {
    std::vector<int> prepared;
    auto onPrepare = bus.Subscribe<PrepareLevel>([&](const PrepareLevel& s) { prepared.push_back(s.level.LevelNumber); });
    PrepareCurrentLevelCommand command(levels, bus);
    auto run = static_cast<Corvid::ICommand&>(command).Run();
    EXPECT_EQ(prepared, std::vector<int>{4});
    EXPECT_FALSE(run.IsDone());
    bus.Fire(LevelReadyToStart{});  // someone else's readiness releases it too
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(bus.SubscriberCount<LevelReadyToStart>(), 0u);  // and it stops listening
}

// The answer comes while PrepareLevel is still being fired. The command must therefore listen for
// LevelReadyToStart before it asks; subscribing afterwards would miss the signal and leave it
// waiting.
TEST_F(LevelCommandsTest, PrepareAnsweredInsideItsOwnQuestionGoesOn) {
    auto answer = bus.Subscribe<PrepareLevel>([&] { bus.Fire(LevelReadyToStart{}); });
    PrepareCurrentLevelCommand command(levels, bus);
    EXPECT_TRUE(static_cast<Corvid::ICommand&>(command).Run().IsDone()) << "a level ready at once is not waited for";
}

TEST_F(LevelCommandsTest, LoadLogsPlacesTheLevelAndAnnouncesItOrStopsWhenTheAreaIsMissing) {
    Provider<ILevelParent> parents;
    FakeStates states;
    FakeAreaTemplates templates;
    Platform::DiContainer container;
    PrefabAreaFactory factory(container);
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("LevelParent");
    auto& parent = object.AddComponent<PrefabLevelParent>();
    // Injected and registered by hand, so the provider has its instance at once and the load can
    // finish without an engine step.
    parent.Inject(states, factory, templates);
    parents.Registry(parent);

    std::vector<Level> ready;
    auto onReady = bus.Subscribe<LevelReadyToStart>([&](const LevelReadyToStart& s) { ready.push_back(s.level); });
    Platform::LogCapture log;
    auto level = *levels.current;
    LoadLevelCommand load(parents, bus, PrepareLevel{level});
    auto run = static_cast<Corvid::ICommand&>(load).Run();
    EXPECT_TRUE(run.IsDone());
    EXPECT_FALSE(run.IsFaulted());
    EXPECT_TRUE(log.Contains("<color=green>Loading level 4 with id: m2, area: Meadow </color>"));
    ASSERT_EQ(ready.size(), 1u);
    // Compares pointers: the announced level shares the config record of the requested one.
    EXPECT_EQ(ready[0].Config, level.Config);
    EXPECT_EQ(parent.CurrentArea()->AreaId, "Meadow");

    // The fake does not know Tundra, so SetLevel faults, and the fault passes on to the command's
    // own task before anything is announced.
    LoadLevelCommand missing(parents, bus, PrepareLevel{MakeLevel(5, "Tundra")});
    auto failed = static_cast<Corvid::ICommand&>(missing).Run();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(ready.size(), 1u);  // no readiness: the waiting preparation keeps holding
}

TEST_F(LevelCommandsTest, LoadWaitsForAParentThatRegistersOnALaterFrame) {
    Platform::DiContainer container;
    FakeStates states;
    FakeAreaTemplates templates;
    container.Bind<IProvider<ILevelParent>, IRegistry<ILevelParent>, Provider<ILevelParent>>().AsSingle();
    container.Bind<ILevelStateProvider, FakeStates>().FromInstance(states);
    container.Bind<IAreaTemplateSource, FakeAreaTemplates>().FromInstance(templates);
    container.Bind<PrefabAreaFactory>().AsSingle();
    std::vector<Level> ready;
    auto onReady = bus.Subscribe<LevelReadyToStart>([&](const LevelReadyToStart& s) { ready.push_back(s.level); });

    LoadLevelCommand load(container.Resolve<IProvider<ILevelParent>>(), bus, PrepareLevel{*levels.current});
    auto run = static_cast<Corvid::ICommand&>(load).Run();
    EXPECT_FALSE(run.IsDone()) << "no parent yet: the load waits instead of failing";

    // The game scene's parent appears and registers when it starts, on the next frame.
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("LevelParent");
    auto& parent = object.AddComponent<PrefabLevelParent>();
    Platform::InjectGameObject(container, object);
    // Injection alone does not register the parent; that waits for its start in the step below.
    // The same step also resumes the load and completes it, since the task is done right after.
    EXPECT_FALSE(run.IsDone());
    engine.Step();
    ASSERT_TRUE(run.IsDone());
    EXPECT_FALSE(run.IsFaulted());
    ASSERT_EQ(ready.size(), 1u);
    ASSERT_NE(parent.CurrentArea(), nullptr);
    EXPECT_EQ(parent.CurrentArea()->AreaId, "Meadow");

    // Already registered: the next load completes within its own call.
    LoadLevelCommand again(container.Resolve<IProvider<ILevelParent>>(), bus, PrepareLevel{MakeLevel(5, "Dunes")});
    EXPECT_TRUE(static_cast<Corvid::ICommand&>(again).Run().IsDone());
    EXPECT_EQ(ready.size(), 2u);
}

// The whole text is compared, so wording, colour tags and line order all matter: the counts first,
// then errors for the configs, then warnings for the unused areas.
TEST(PrefabLevelsValidatorTest, ReportsUnmatchedDuplicatedAndUnusedAreas) {
    LevelConfigList configs = {MakeConfig("a", "Meadow"), MakeConfig("b", "Dunes")};
    const std::string header =
        "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
        "Amount of area prefabs loaded: {0};\nAmount of levels loaded: 2\n";
    // Puts the number in place of the three characters {0}. The level count is fixed at 2 in the
    // header because each report gets the same two configs.
    auto withCount = [&](int n) { return std::string(header).replace(header.find("{0}"), 3, std::to_string(n)); };

    auto empty = PrefabLevelsValidator::Report(configs, {});
    EXPECT_EQ(empty, withCount(0) +
                         " <color=red>Error</color> Level config with id: <color=red>a</color> hasn't matching areas prefab with id <color=red>Meadow</color>!\n"
                         " <color=red>Error</color> Level config with id: <color=red>b</color> hasn't matching areas prefab with id <color=red>Dunes</color>!\n");
    EXPECT_TRUE(PrefabLevelsValidator::HasErrors(empty));

    // The count is 4 because the repeated Meadow is counted twice. That repeat is an error naming
    // config a, Tundra matches no config and gives a warning, and Dunes, matched exactly once, is
    // not mentioned.
    auto mixed = PrefabLevelsValidator::Report(configs, {"Meadow", "Tundra", "Dunes", "Meadow"});
    EXPECT_EQ(mixed, withCount(4) +
                         " <color=red>Error</color> Level config with id: <color=red>a</color> has multiple areas id matching!\n"
                         " <color=yellow>Warning</color> Area prefab with id <color=yellow>Tundra</color> wasn't used in current levels list.\n");

    // The areas stand in another order than the configs, which makes no difference to the
    // matching.
    auto clean = PrefabLevelsValidator::Report(configs, {"Dunes", "Meadow"});
    EXPECT_FALSE(PrefabLevelsValidator::HasErrors(clean));
}

}  // namespace
