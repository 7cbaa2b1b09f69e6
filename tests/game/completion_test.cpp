// The completion checker over a real target and a stand-in ball-colour queue: each mode's win and
// loss, the last ball that also clears the disc, the discoloured disc that blows apart at its next
// view update, and end requests outside play that change nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/completion/completion.h"
#include "game/erased/erased_sectors.h"
#include "game/target/hit_target.h"
#include "level/state/level_state_tracker.h"
#include "support/harness.h"
#include "game_fakes.h"

namespace {

using namespace Orvane::Splotter;
using Orvane::Levels::LevelCompletionMode;
using Orvane::Levels::LevelState;

// Both draws return their lower bound, so whatever asks for a random value gets the same one in
// each run and the counts below stay repeatable.
class MinimumRandom final : public Orvane::Levels::IRandom {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
};

// The queue as the checker sees it: only its end matters here.
class OneLevel final : public Orvane::Levels::ILevelProvider {
public:
    int CurrentLevelNumber() const override { return 1; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    // Dereferences the level whatever number is asked for, so SetMode must have run first;
    // StartLevel sees to that.
    Orvane::Levels::Level GetLevelByNumber(int) override { return *level; }

    // Builds a new config instead of changing the old one, so a holder of the earlier shared
    // config keeps its earlier mode. Until the first call there is no current level.
    void SetMode(LevelCompletionMode mode) {
        auto config = std::make_shared<Orvane::Levels::LevelConfig>();
        config->LevelCompletionMode = mode;
        level = Orvane::Levels::Level{1, config};
    }
    std::optional<Orvane::Levels::Level> level;
};

// Holds null until StartLevel sets it. FindLevelView does nothing, so a search asked for by the
// code under test cannot replace the view the test chose.
class OneView final : public ILevelViewProvider {
public:
    LevelView* Level() const override { return view; }
    void FindLevelView() override {}
    LevelView* view = nullptr;
};

// One small game per instance: the checker, state tracker, loss reason, spawner and target are
// real, while fakes supply the balls, dead-end verdicts, camera and random draws. The constructor
// binds the services, declares the signals, starts the container and then subscribes the counters.
// StartLevel builds a disc and sets play going; after that a test steers by changing the disc,
// ending the queue or firing level signals.
class CompletionWorld {
public:
    CompletionWorld() {
        auto animation = std::make_shared<HitTargetAnimationSettings>();
        animation->elementResizingDuration = 0.25f;  // 15 frames
        // The explosion test relies on this length of a colour sweep: a step of 20 frames runs
        // past its end, while a step of 10 stops inside it.
        animation->fillDuration = 0.3f;              // 18 frames
        animation->explosionRadius = 3.0f;
        auto palette = std::make_shared<PaletteSettings>();
        // White alone carries the overpainted flag, and it is the colour the Discolor helpers
        // paint with.
        nlohmann::json::parse(R"({"colors": [{"id": "white", "color": [1, 1, 1], "overpainted": true},
            {"id": "red", "color": [1, 0, 0]}, {"id": "blue", "color": [0, 0, 1]}], "chartElementDefaultMaterial": {"Name": "Sector"}})")
            .get_to(*palette);
        auto copies = std::make_shared<ErasedSectorsPoolsSettings>();
        nlohmann::json::parse(R"({"settings": [{"Template": "Templates/Pools/ErasedSector", "id": "Default"}]})").get_to(*copies);
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        container.Bind<HitTargetAnimationSettings>().FromInstance(animation);
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        container.Bind<ErasedSectorsPoolsSettings>().FromInstance(copies);
        container.Bind<Orvane::Levels::IRandom, MinimumRandom>().FromInstance(random);
        container.Bind<IMainCameraSource, GameFakes::NoMainCamera>().FromInstance(camera);
        container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<IFactory<ErasedSectorId, ErasedSector>, GameFakes::CodeCopies>().FromInstance(copyFactory);
        container.Bind<ErasedSectorsPool>().AsSingle();
        container.Bind<ErasedSectorsSpawner>().AsSingle();
        // The tracker is bound under its interface and again under its own type, because State and
        // the test that forces a state resolve the concrete class.
        container.Bind<Orvane::Levels::ILevelStateProvider, Orvane::Levels::LevelStateTracker>().AsSingle().NonLazy();
        container.Bind<Orvane::Levels::LevelStateTracker>().AsSingle();
        container.Bind<Orvane::Levels::ILevelProvider, OneLevel>().FromInstance(levels);
        container.Bind<ILevelViewProvider, OneView>().FromInstance(views);
        container.Bind<IBulletsColorProvider, GameFakes::ListedColors>().FromInstance(colors);
        container.Bind<IDeadEndProbe, GameFakes::ScriptedDeadEnds>().FromInstance(deadEnds);
        container.Bind<ILevelLossReason, LevelLossReason, LevelLossReason>().AsSingle().NonLazy();
        // No test resolves the checker, so NonLazy is what brings it to life when the container
        // starts. It has to exist before StartLevel fires LevelStarted, or it would miss the start
        // and watch no disc.
        container.Bind<LevelCompletionChecker>().AsSingle().NonLazy();
        Orvane::Levels::DeclareLevelSignals(bus);
        bus.DeclareSignal<SectorStruck>();
        container.Start();
        journal.push_back(bus.Subscribe<Orvane::Levels::LevelCompleting>([this] { ++completions; }));
        journal.push_back(bus.Subscribe<Orvane::Levels::LevelFailing>([this] { ++failures; }));
        // Ends are counted a second time through their shared interface, so a test can tell that
        // an end reached both kinds of subscriber: one win gives completions 1 and endings 1.
        journal.push_back(bus.Subscribe<Orvane::Levels::ILevelEnding>([this] { ++endings; }));
    }

    // A started level of `mode` whose disc carries sectors of these colours.
    HitTarget& StartLevel(LevelCompletionMode mode, const std::vector<std::string>& sectors) {
        levels.SetMode(mode);
        auto& root = test.Engine().Scenes().Persistent().CreateObject("Area");
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        // The object stays inactive while its components are added, filled and injected, so it
        // first becomes active with its sectors and services in place.
        object.SetActive(false);
        auto& target = object.AddComponent<PieTarget>();
        target.minChartElementValue = 0.1f;
        for (auto& color : sectors) target.elements.push_back({1.0f, color, nullptr, false});
        object.AddComponent<Platform::PieChartMesh>().overrideRadius = 1.0f;
        object.AddComponent<HitTargetAnimator>().InjectFrom(container);
        target.InjectFrom(container);
        object.SetActive(true);
        test.Step();
        // The view must hold the disc before LevelStarted goes out, since that signal is when the
        // checker begins to watch the current disc.
        views.view = &root.AddComponent<LevelView>();
        views.view->HitTarget = &target;
        bus.Fire(Orvane::Levels::LevelStarted{});
        return target;
    }
    // What the weapon does when a shot leaves it with no colour loaded.
    void QueueEnds() { colors.colorsQueueEnded.Invoke(); }
    const std::optional<LevelLoss>& Loss() { return container.Resolve<ILevelLossReason>().Loss(); }
    LevelState State() { return container.Resolve<Orvane::Levels::LevelStateTracker>().CurrentState(); }

    Platform::SignalBus bus;
    Platform::DiContainer container;
    MinimumRandom random;
    GameFakes::NoMainCamera camera;
    // Built from the container, so it must stay declared after it.
    GameFakes::CodeCopies copyFactory{container};
    OneLevel levels;
    OneView views;
    GameFakes::ListedColors colors;
    GameFakes::ScriptedDeadEnds deadEnds;
    int completions = 0, failures = 0, endings = 0;
    // Keeps the counters subscribed for the life of the world. Being declared after the bus, the
    // connections are released while the bus still exists.
    std::vector<Platform::Connection> journal;
    Testing::TestEngine test;  // its objects go before the services they use
};

// One row of the table. The last two counts are totals for the whole case, not what the queue's
// end added. DestroyAllWins has 1, 1, 0: the win came with the last hit and the queue's end added
// nothing. UseAllWinsWithSectorsLeft has 0, 1, 0: the win came from the queue's end.
struct ModeCase {
    const char* name;
    LevelCompletionMode mode;
    std::vector<std::string> sectors;
    std::function<void(HitTarget&)> play;  // the hits, before the queue ends
    int completionsBeforeQueueEnd;
    int completions, failures;              // after the queue ended
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Fetches the front sector anew on each pass, since a destroyed one drops out of the active list.
// The result of the try is ignored, so a front sector that stayed active would keep the loop
// running for ever.
void DestroyAll(HitTarget& t) {
    while (t.AnyActiveElementExist()) t.TryDestroyElement(*t.ActiveElements().front());
}
void DestroyFirst(HitTarget& t) { t.TryDestroyElement(*t.ActiveElements().front()); }
void EraseAll(HitTarget& t) {
    while (t.AnyActiveElementExist()) t.EraseElement(*t.ActiveElements().front());
}
void EraseFirst(HitTarget& t) { t.EraseElement(*t.ActiveElements().front()); }
// One pass is enough because recolouring leaves the sectors in the active list, unlike destroying
// or erasing them. In discolour mode the disc blows apart at a later view update, not during this
// pass.
void DiscolorAll(HitTarget& t) {
    for (auto* e : t.ActiveElements()) t.ChangeColor(*e, "white");
}
void DiscolorFirst(HitTarget& t) { t.ChangeColor(*t.ActiveElements().front(), "white"); }
void Nothing(HitTarget&) {}

class CompletionModes : public ::testing::TestWithParam<ModeCase> {};

// The counts are read before and after the queue ends, to tell a win caused by a hit from one
// caused by the last ball. Failures must be zero at the first reading: the scripted probe is left
// at not dead, so hits alone lose no level.
TEST_P(CompletionModes, WinOrLoseByTheLevelsMode) {
    const auto& c = GetParam();
    CompletionWorld world;
    auto& target = world.StartLevel(c.mode, c.sectors);
    c.play(target);
    EXPECT_EQ(world.completions, c.completionsBeforeQueueEnd) << "before the queue ended";
    EXPECT_EQ(world.failures, 0) << "before the queue ended";
    world.QueueEnds();
    EXPECT_EQ(world.completions, c.completions);
    EXPECT_EQ(world.failures, c.failures);
    EXPECT_EQ(world.endings, c.completions + c.failures) << "each end also reaches the level-ending subscribers";
}

// The three disc goals each have a row that finishes the disc and one that leaves a sector over.
// For UseAllBullets the disc makes no difference: cleared or untouched, the win comes when the
// queue ends. Mode 7 matches no goal, so neither a cleared disc nor the queue's end does anything.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletionModes,
    ::testing::Values(
        ModeCase{"DestroyAllWins", LevelCompletionMode::DestroyAllSectors, {"red", "blue"}, DestroyAll, 1, 1, 0},
        ModeCase{"DestroyAllLosesWithASectorLeft", LevelCompletionMode::DestroyAllSectors, {"red", "blue"}, DestroyFirst, 0, 0, 1},
        ModeCase{"UseAllIgnoresAnEmptyDisc", LevelCompletionMode::UseAllBullets, {"red", "blue"}, DestroyAll, 0, 1, 0},
        ModeCase{"UseAllWinsWithSectorsLeft", LevelCompletionMode::UseAllBullets, {"red", "blue"}, Nothing, 0, 1, 0},
        ModeCase{"DiscolorWinsAtOnce", LevelCompletionMode::DiscolorAllSectors, {"red", "blue"}, DiscolorAll, 1, 1, 0},
        ModeCase{"DiscolorLosesWithAColourLeft", LevelCompletionMode::DiscolorAllSectors, {"red", "blue"}, DiscolorFirst, 0, 0, 1},
        ModeCase{"EraseAllWins", LevelCompletionMode::EraseAllSectors, {"red", "blue"}, EraseAll, 1, 1, 0},
        ModeCase{"EraseAllLosesWithASectorLeft", LevelCompletionMode::EraseAllSectors, {"red", "blue"}, EraseFirst, 0, 0, 1},
        ModeCase{"AnUnknownModeDoesNothing", static_cast<LevelCompletionMode>(7), {"red"}, DestroyAll, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The weapon reloads from the same ElementsChanged dispatch that the checker watches, and raises the
// queue's end from it: the level is won once whichever handler runs first.
TEST(CompletionChecker, TheLastBallClearingTheLastSectorWinsOnce) {
    for (bool weaponFirst : {true, false}) {
        SCOPED_TRACE(weaponFirst ? "the weapon's handler first" : "the checker's handler first");
        CompletionWorld world;
        std::vector<std::string> sectors = {"red", "blue"};
        world.levels.SetMode(LevelCompletionMode::DestroyAllSectors);
        // Declared after the world, so the subscription is released before the target and bus its
        // handler uses go away.
        Platform::Connection weapon;
        // The handlers capture this pointer by reference, so it has to be set before the first
        // hit.
        HitTarget* target = nullptr;
        if (weaponFirst) {
            // Subscribe the stand-in weapon before the level starts, so before the checker.
            auto& started = world.StartLevel(LevelCompletionMode::DestroyAllSectors, sectors);
            target = &started;
            world.bus.FireWithInterfaces(Orvane::Levels::LevelRestarting{});  // the checker lets go
            weapon = target->ElementsChanged().Subscribe([&] { if (!target->AnyActiveElementExist()) world.QueueEnds(); });
            world.bus.Fire(Orvane::Levels::LevelStarted{});  // and takes the disc again, after the weapon
            // The restart was fired with its interfaces and may have raised this count; from zero,
            // it shows the win alone.
            world.endings = 0;
        } else {
            target = &world.StartLevel(LevelCompletionMode::DestroyAllSectors, sectors);
            weapon = target->ElementsChanged().Subscribe([&] { if (!target->AnyActiveElementExist()) world.QueueEnds(); });
        }
        ASSERT_EQ(world.State(), LevelState::Started);
        // Two hits: after the first a sector is left and the weapon stays quiet; the second
        // empties the disc, so the checker's own test and the queue's end both ask for the win
        // within one dispatch.
        DestroyAll(*target);
        EXPECT_EQ(world.completions, 1);
        EXPECT_EQ(world.failures, 0);
        EXPECT_EQ(world.endings, 1);
        EXPECT_EQ(world.State(), LevelState::Completing);
    }
}

TEST(CompletionChecker, EndRequestsOutsidePlayAreIgnored) {
    for (auto state : {LevelState::None, LevelState::Preparing, LevelState::Prepared, LevelState::Completing,
                       LevelState::Failing, LevelState::Completed, LevelState::Failed}) {
        SCOPED_TRACE(Orvane::Levels::ToString(state));
        for (auto mode : {LevelCompletionMode::DestroyAllSectors, LevelCompletionMode::UseAllBullets,
                          LevelCompletionMode::DiscolorAllSectors, LevelCompletionMode::EraseAllSectors}) {
            // A fresh world for each pair, 7 states by 4 modes, so one pair's hits cannot affect
            // the next.
            CompletionWorld world;
            auto& target = world.StartLevel(mode, {"red", "white"});
            // The state is forced on the tracker after a normal start. Firing the matching signals
            // instead would itself add to the counts that must stay at zero.
            world.container.Resolve<Orvane::Levels::LevelStateTracker>().SetStateTo(state);
            // The checker sets up a destruction by adding a handler here, so an unchanged count
            // shows that none is waiting.
            const size_t views = target.UpdatedView().Count();
            world.QueueEnds();    // a loss in every mode but UseAllBullets, a win there
            DiscolorAll(target);  // a win for DiscolorAllSectors
            DestroyAll(target);   // a win for the two clearing modes
            world.QueueEnds();
            EXPECT_EQ(world.completions + world.failures + world.endings, 0) << "mode " << int(mode);
            EXPECT_EQ(target.UpdatedView().Count(), views) << "no destruction is set up for a level not in play";
        }
    }
}

TEST(CompletionChecker, TheCheckerLetsGoOfTheDiscWhenTheLevelEnds) {
    CompletionWorld world;
    auto& target = world.StartLevel(LevelCompletionMode::DestroyAllSectors, {"red", "blue"});
    // Compared with a baseline because the checker need not be the only subscriber.
    const size_t watching = target.ElementsChanged().Count();
    world.bus.FireWithInterfaces(Orvane::Levels::LevelFailing{});
    EXPECT_EQ(target.ElementsChanged().Count(), watching - 1);
    world.bus.Fire(Orvane::Levels::LevelStarted{});
    EXPECT_EQ(target.ElementsChanged().Count(), watching) << "the next start watches the current disc once";
}

// The last recolouring wins at once; the disc goes when the view next finishes updating (the end of
// the last sweep), blown apart once, each sector erased in turn.
TEST(CompletionChecker, ADiscolouredDiscExplodesAtItsNextViewUpdate) {
    CompletionWorld world;
    auto& target = world.StartLevel(LevelCompletionMode::DiscolorAllSectors, {"red", "blue", "red"});
    const size_t views = target.UpdatedView().Count();
    auto& chart = target.Chart();
    // An erased sector stays in the chart's list with its primitive switched off, so erasures are
    // counted by inactive primitives, not by a shrinking list.
    auto erased = [&] {
        int n = 0;
        for (auto& e : chart.Elements()) n += e->primitive->ActiveSelf() ? 0 : 1;
        return n;
    };

    target.ChangeColor(*target.ActiveElements()[0], "white");
    target.ChangeColor(*target.ActiveElements()[1], "white");
    world.test.Step(20);  // both sweeps end: views update, nothing is complete yet
    EXPECT_EQ(world.completions, 0);
    EXPECT_EQ(erased(), 0);

    target.ChangeColor(*target.ActiveElements()[2], "white");
    EXPECT_EQ(world.completions, 1) << "at once, before the sweep ends";
    EXPECT_EQ(target.UpdatedView().Count(), views + 1);
    world.QueueEnds();  // the same check again, after the level ended
    EXPECT_EQ(target.UpdatedView().Count(), views + 1) << "one destruction per completion";
    EXPECT_EQ(world.completions + world.failures, 1);

    std::vector<int> erasedAtEachUpdate;
    // Subscribed after the checker's one-shot handler, so on the update that sets off the
    // explosion the watch runs last and sees 3 again.
    auto watch = target.UpdatedView().Subscribe([&] { erasedAtEachUpdate.push_back(erased()); });
    world.test.Step(10);
    EXPECT_EQ(erased(), 0) << "the last sweep is still running";
    world.test.Step(10);
    EXPECT_EQ(erased(), 3);
    EXPECT_EQ(world.container.Resolve<ErasedSectorsSpawner>().ErasedSectors().size(), 3u) << "one loose copy per sector";
    // Each erasure's view update sees one more sector gone, then the update that set it off: the
    // explosion did not run again inside itself.
    EXPECT_EQ(erasedAtEachUpdate, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(target.UpdatedView().Count(), views + 1) << "the one-shot handler is gone, only the watch is left";
}

}  // namespace

namespace {

// Each loss the checker causes carries its reason, recorded before LevelFailing is delivered; a dead
// end ends the level at the change that revealed it, and the next level starts with no reason.
TEST(CompletionChecker, LossesCarryTheirReasonAndADeadEndEndsTheLevelAtOnce) {
    CompletionWorld world;
    std::optional<LevelLoss> seenByFailing;
    // Reads the reason while LevelFailing is being delivered; a reason recorded afterwards would
    // leave this copy empty.
    auto failing = world.bus.Subscribe<Orvane::Levels::LevelFailing>([&] { seenByFailing = world.Loss(); });

    auto& target = world.StartLevel(LevelCompletionMode::DestroyAllSectors, {"red", "blue"});
    DestroyFirst(target);
    EXPECT_EQ(world.failures, 0) << "the probe said not dead";
    // A count of 1 also shows that starting the level asked nothing.
    EXPECT_EQ(world.deadEnds.probes, 1) << "asked after the settled change";
    world.deadEnds.next = DeadEnd{"blue"};
    // The recolouring is just a change that makes the checker ask again. The sector is red by now
    // while the verdict says blue, so the colour checked below comes from the probe and not from
    // the disc.
    target.ChangeColor(*target.ActiveElements().front(), "red");
    EXPECT_EQ(world.failures, 1);
    ASSERT_TRUE(seenByFailing.has_value());
    EXPECT_EQ(seenByFailing->cause, LossCause::DeadEnd);
    EXPECT_EQ(seenByFailing->SectorColor, "blue");
    world.QueueEnds();
    EXPECT_EQ(world.failures, 1) << "the level is already over";
    EXPECT_EQ(world.Loss()->cause, LossCause::DeadEnd) << "the first reason stands";

    world.deadEnds.next.reset();
    world.bus.Fire(Orvane::Levels::LevelStarted{});
    EXPECT_FALSE(world.Loss().has_value()) << "cleared for the next level";
    // The same disc, still with a sector left, now loses by the queue's end, which brings the
    // running total to 2.
    world.QueueEnds();
    EXPECT_EQ(world.failures, 2);
    ASSERT_TRUE(seenByFailing.has_value());
    EXPECT_EQ(seenByFailing->cause, LossCause::OutOfBalls);
}

TEST(CompletionChecker, AWonLevelIsNeverProbedForADeadEnd) {
    CompletionWorld world;
    // The probe is primed to answer dead from the start, so acting on it at the winning hit would
    // show up as a failure or a recorded loss.
    world.deadEnds.next = DeadEnd{""};
    auto& target = world.StartLevel(LevelCompletionMode::DestroyAllSectors, {"red"});
    DestroyAll(target);
    EXPECT_EQ(world.completions, 1);
    EXPECT_EQ(world.failures, 0);
    EXPECT_FALSE(world.Loss().has_value());
}

}  // namespace
