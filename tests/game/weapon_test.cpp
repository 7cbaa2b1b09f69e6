// The weapon on a headless engine, built from the shipped templates and settings: loading the row of
// balls, firing one ball at a time at the disc, the reload after the hit, the balls' way back to
// their pool, and the weapon's place in the level loop (taps between start and end, the start
// waiting for the pop-in, the end stopping the row).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "game/level_view/level_view.h"
#include "game/pools/game_objects_factory.h"
#include "game/signals.h"
#include "game/splotter.h"
#include "game/weapon/bullets.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_ammo.h"
#include "game/weapon/weapon_flow.h"
#include "game/weapon/weapon_loader.h"
#include "level/levels.h"
#include "platform/log/log.h"
#include "support/fake_input.h"
#include "support/harness.h"
#include "weapon_fakes.h"

namespace {

using namespace Orvane::Splotter;
using WeaponFakes::ScriptedColors;

// The shipped weapon's numbers (Templates/Weapons/BallsWeapon): the row the areas used to draw.
constexpr float WeaponFrontScale = 0.5f;
// Balls behind the front one wait slightly smaller, at 0.42 against 0.5, so a ball that moves up
// into slot 0 also has to grow. ExpectRowInSlots checks position and scale together for that
// reason.
constexpr float WeaponQueuedScale = 0.42f;
constexpr float WeaponSpaceToQueued = 0.64f;
constexpr float WeaponSpaceBetween = 0.5f;
constexpr int WeaponMaxVisible = 5;
const glm::vec3 WeaponTestPlace{0.0f, -2.1f, 1.5f};
// The stand's height and the radius below put the disc's lowest rim point at y = 1.6 - 1.6 = 0,
// straight above the weapon place, since both have x = 0. The flight tests measure arrival against
// that height.
const glm::vec3 WeaponTestStand{0.0f, 1.6f, 0.0f};
constexpr float WeaponTestDiscRadius = 1.6f;

// The gap from slot 0 to slot 1 is wider than the gaps after it. Slot 1 lies at x = -0.64, slot 2
// at -(0.64 + 0.5) = -1.14 and slot 4 at -(0.64 + 1.5) = -2.14, with y and z the same as the
// weapon place.
glm::vec3 ExpectedWeaponSlot(int k) {
    if (k == 0) return WeaponTestPlace;
    return WeaponTestPlace - glm::vec3(WeaponSpaceToQueued + WeaponSpaceBetween * float(k - 1), 0.0f, 0.0f);
}

// One entry per BulletCollision, taken inside the signal handler, so ballPosition is where the
// ball was at that very moment and not after the frame went on.
struct WeaponArrival {
    std::string color;
    float damage;
    glm::vec3 ballPosition;
    long frame;
};

// Binds shipped settings and pools next to scripted fakes for level, player, colours and input. A
// test calls MakeLevel, then usually Reset to load the row, then Fire and StepUntilArrived; the
// results collect in journal.
class WeaponTest : public ::testing::Test {
protected:
    WeaponTest() {
        Testing::RegisterPresentationTypes(registry);
        RegisterSplotterComponents(registry);
        auto& resources = engine.Engine().GetResources();
        auto animation = Platform::LoadSettingsAsset<HitTargetAnimationSettings>(resources, "Settings/HitTargetAnimationSettings");
        // Replaces the asset's value on the loaded settings object, which is the same object bound
        // below, so the disc's animator works with 0.2.
        animation->maxShiftAdditiveScale = 0.2f;

        container.Bind<Platform::TemplateBuilder>().FromInstance(templates);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(engine.Engine()));
        container.Bind<Platform::SceneManager>().FromInstance(engine.Engine().Scenes());
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(
            Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings"));
        container.Bind<WeaponsSettings>().FromInstance(Platform::LoadSettingsAsset<WeaponsSettings>(resources, "Settings/WeaponsSettings"));
        container.Bind<LevelsEnvironmentSettings>().FromInstance(
            Platform::LoadSettingsAsset<LevelsEnvironmentSettings>(resources, "Settings/LevelsEnvironmentSettings"));
        container.Bind<HitTargetAnimationSettings>().FromInstance(animation);
        // A fixed seed makes the random choices the same on every run.
        container.Bind<Orvane::Levels::IRandom, Orvane::Levels::StdRandom>().FromInstance(std::make_shared<Orvane::Levels::StdRandom>(Orvane::Levels::RandomSeed{3u}));
        container.Bind<IMainCameraSource, GameFakes::NoMainCamera>().FromInstance(camera);
        container.Bind<Platform::FrameTime>().FromInstance(engine.Engine().GetTime());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(engine.Engine()));
        container.Bind<ILevelViewProvider, GameFakes::FixedViews>().FromInstance(views);
        container.Bind<IPlayerData, WeaponFakes::SavedWeapon>().FromInstance(saved);
        container.Bind<IBulletsColorProvider, ScriptedColors>().FromInstance(colors);
        container.Bind<Orvane::Levels::ILevelProvider, WeaponFakes::PlayedLevel>().FromInstance(playedLevel);
        container.Bind<Orvane::Input::IInputProvider, Testing::FakeInput>().FromInstance(input);
        WeaponFakes::BindShippedPools(container);
        container.Bind<PlayerAttackController>().AsSingle();
        container.Start();
        bus.DeclareSignal<BulletCollision>();
        Orvane::Levels::DeclareLevelSignals(bus);
        // The entry is written before the disc announces its elements, because that announcement
        // makes the weapon reload in the same call. By the time journal has grown and the step
        // returns, the next ball is already in the row, unless ruleReloads is off.
        arrivals = bus.Subscribe<BulletCollision>([this](const BulletCollision& hit) {
            // With no ball noted as flying the position is NaN, and a near or greater-than check
            // against NaN fails, so a forgotten inFlight can't pass for a hit in the right place.
            glm::vec3 at = flying() ? flying()->GetTransform().Position() : glm::vec3(NAN);
            journal.push_back({hit.BulletColor, hit.Damage, at, engine.Frame()});
            if (ruleReloads) target->AnnounceElements();  // the rule book's reaction to a resolved hit
        });
    }
    // The objects go before the services they use (the disc's animator clears its spawner when it goes).
    ~WeaponTest() override {
        // Destroying the roots and removing them both happen before Dispose, so components that
        // reach for their services while going still find them.
        auto& scene = engine.Engine().Scenes().Persistent();
        for (auto* root : scene.RootObjects()) root->Destroy();
        scene.RemoveDestroyed();
        container.Dispose();
    }

    // An area like the shipped ones: the disc on its stand, the weapon place below it.
    void MakeLevel(std::vector<std::string> ballColors) {
        auto& scene = engine.Engine().Scenes().Persistent();
        auto& root = scene.CreateObject("Area");
        // The area stays inactive while it is put together. It is switched on only when its fields
        // are filled, its dependencies injected and the view provider and colour queue set, so
        // nothing starts on a half-built level.
        root.SetActive(false);
        auto& stand = root.CreateChild("Stand");
        stand.GetTransform().localPosition = WeaponTestStand;
        // glm applies the X turn first and then the Y turn: local y ends up along world +z and
        // local z along world +y, so a disc lying in its local xz plane stands upright facing +z.
        stand.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-90.0f, 180.0f, 0.0f)));
        auto& disc = stand.CreateChild("Target");
        target = &disc.AddComponent<PieTarget>();
        target->minChartElementValue = 0.1f;
        // Three sectors of equal value, so each takes a third of the disc.
        for (const char* c : {"red", "blue", "yellow"}) target->elements.push_back({1.0f, c, nullptr, false});
        // The radius is set here because the expected strike height is computed from the same
        // constant.
        disc.AddComponent<Platform::PieChartMesh>().overrideRadius = WeaponTestDiscRadius;
        disc.AddComponent<HitTargetAnimator>();
        auto& place = root.CreateChild("Weapon");
        place.GetTransform().localPosition = WeaponTestPlace;
        auto& loader = place.AddComponent<WeaponLoader>();
        loader.weaponParent = &place;
        view = &root.AddComponent<LevelView>();
        view->BallColors = ballColors;
        view->environmentSettingsId = "meadow";
        view->HitTarget = target;
        view->weaponLoader = &loader;
        Platform::InjectGameObject(container, root);
        views.view = view;
        // The fake queue gets the same list as the view, so the order of BallColors is the order
        // in which balls are loaded. Balls taken for the row leave this list.
        colors.waiting.assign(ballColors.begin(), ballColors.end());
        root.SetActive(true);
        // Loading needs the active, injected area, and it is what makes the weapon:
        // LevelWeaponData.Weapon is read by the helpers below only after this call.
        view->LoadLevel();
        engine.Step();  // the weapon and the disc start
    }

    Weapon& TheWeapon() const { return *view->LevelWeaponData.Weapon; }
    WeaponAmmo& Ammo() const { return TheWeapon().Ammo(); }
    // This is the weapon's live row, front ball first, not a copy. It shrinks on a shot and grows
    // on a reload, so a test that wants to compare with an earlier row must copy it.
    const std::vector<BaseBullet*>& Row() const { return Ammo().Bullets(); }
    BaseBullet* flying() const { return inFlight; }

    // Loads the weapon and steps until the pop-in reports its end.
    int Reset() {
        // Returns the number of frames the pop-in took, 0 if the weapon reports during the call
        // itself. The limit of 600 frames turns a report that never comes into a failed check
        // instead of an endless loop.
        bool done = false;
        TheWeapon().ResetWeapon([&] { done = true; });
        int frames = 0;
        while (!done && frames < 600) engine.Step(), ++frames;
        EXPECT_TRUE(done) << "the load never reported its end";
        return frames;
    }
    void Fire() {
        // The front ball is noted before the shot because Shoot takes it out of the row. Tests
        // that call Shoot directly leave inFlight on the earlier ball.
        inFlight = Row().empty() ? nullptr : Row().front();
        TheWeapon().Shoot();
    }
    // The argument is the total number of arrivals since the test began, not the number of new
    // ones: after a second shot it is 2. The ASSERT leaves only this helper, and the calling test
    // goes on.
    void StepUntilArrived(size_t arrivals) {
        for (int i = 0; i < 300 && journal.size() < arrivals; ++i) engine.Step();
        ASSERT_EQ(journal.size(), arrivals) << "the ball never arrived";
    }
    // Checks the balls that are there, so an empty row passes; callers assert the row's size
    // first.
    void ExpectRowInSlots(const char* when) {
        SCOPED_TRACE(when);
        for (size_t k = 0; k < Row().size(); ++k) {
            auto& t = Row()[k]->GetTransform();
            EXPECT_NEAR(glm::distance(t.Position(), ExpectedWeaponSlot(int(k))), 0.0f, 1e-4f) << "ball " << k;
            EXPECT_NEAR(t.localScale.x, k == 0 ? WeaponFrontScale : WeaponQueuedScale, 1e-4f) << "ball " << k;
            EXPECT_TRUE(Row()[k]->Owner().ActiveSelf()) << "ball " << k;
        }
    }

    // Members are destroyed in reverse order: the container goes before the fakes, bus and builder
    // bound into it, and the engine goes last.
    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates{registry, engine.Engine().GetResources()};
    Platform::SignalBus bus;
    GameFakes::NoMainCamera camera;
    GameFakes::FixedViews views;
    WeaponFakes::SavedWeapon saved;
    ScriptedColors colors;
    WeaponFakes::PlayedLevel playedLevel;
    Testing::FakeInput input;
    Platform::DiContainer container;
    // These two are null until MakeLevel and point at components living in the scene; the fixture
    // doesn't delete them.
    PieTarget* target = nullptr;
    LevelView* view = nullptr;
    // Keeps pointing at the last ball fired even after that ball has gone back to its pool.
    BaseBullet* inFlight = nullptr;
    // Set to false, a hit is recorded but not answered, which leaves the weapon waiting for its
    // reload.
    bool ruleReloads = true;
    std::vector<WeaponArrival> journal;
    Platform::Connection arrivals;
};

// Five of the eight fill the visible row, so the reloads bring index 5 \"blue\", then 6
// \"yellow\", then 7 \"any\".
const std::vector<std::string> EightBallColors{"red", "blue", "yellow", "green", "red", "blue", "yellow", "any"};

TEST_F(WeaponTest, LoadingShowsAtMostTheVisibleRowInItsSlotsAndReportsTheEndOfThePopIn) {
    MakeLevel(EightBallColors);
    EXPECT_EQ(TheWeapon().Owner().Parent(), &view->weaponLoader->Owner()) << "made under the weapon parent";
    EXPECT_FALSE(TheWeapon().Ready()) << "not ready before the level starts";
    int frames = Reset();
    // The bound is 5 * 5 = 25 frames; a row appearing all at once would report far sooner.
    EXPECT_GT(frames, WeaponMaxVisible * 5) << "the balls pop in one after another before the end is reported";
    ASSERT_EQ(Row().size(), size_t(WeaponMaxVisible));
    // 8 - 5 = 3 colours must still be waiting. Taking more would use up colours for balls that
    // have no place in the row yet.
    EXPECT_EQ(colors.waiting.size(), EightBallColors.size() - WeaponMaxVisible) << "only the visible row was taken from the colour queue";
    for (int k = 0; k < WeaponMaxVisible; ++k) EXPECT_EQ(Row()[k]->Color, EightBallColors[k]);
    ExpectRowInSlots("after loading");
    EXPECT_TRUE(TheWeapon().Ready());
}

TEST_F(WeaponTest, TheBallFliesToTheStruckPointAnnouncesItselfAndTheRowMovesUp) {
    MakeLevel(EightBallColors);
    Reset();
    // The address is kept because balls are pooled: finding the same pointer in the row later
    // proves reuse.
    auto* front = Row().front();
    Fire();
    EXPECT_FALSE(TheWeapon().Ready());
    ASSERT_EQ(Row().size(), size_t(WeaponMaxVisible - 1)) << "the fired ball left the row";
    EXPECT_TRUE(journal.empty()) << "nothing is announced before the ball arrives";
    StepUntilArrived(1);
    EXPECT_EQ(journal[0].color, "red");
    EXPECT_FLOAT_EQ(journal[0].damage, 1.0f);
    // The struck point: the disc's bottom rim, straight up the hit axis from the weapon's side.
    EXPECT_NEAR(journal[0].ballPosition.x, 0.0f, 1e-3f);
    // The rim is at y = 0, so together with the next check the ball must stop between -0.01 and
    // 0.15: it may sink a little into the disc but not halt below it.
    EXPECT_NEAR(journal[0].ballPosition.y, WeaponTestStand.y - WeaponTestDiscRadius, 0.15f);
    EXPECT_GT(journal[0].ballPosition.y, WeaponTestStand.y - WeaponTestDiscRadius - 0.01f) << "not short of the rim";

    // The reload inside the announcement appended the next colour at the last slot.
    ASSERT_EQ(Row().size(), size_t(WeaponMaxVisible));
    EXPECT_EQ(Row().back()->Color, EightBallColors[WeaponMaxVisible]);
    // The new ball is placed in slot 4, at x = -2.14, right away, while the older balls may still
    // be sliding towards their slots. Their places are checked only after the 30 steps below.
    EXPECT_NEAR(glm::distance(Row().back()->GetTransform().Position(), ExpectedWeaponSlot(WeaponMaxVisible - 1)), 0.0f, 1e-4f);
    EXPECT_TRUE(TheWeapon().Ready());
    EXPECT_EQ(colors.used, 1);

    engine.Step(30);
    ExpectRowInSlots("after the slide");
    EXPECT_TRUE(front->IsDespawned()) << "squashed, burst and returned";
    EXPECT_FALSE(front->Owner().ActiveSelf());
    auto& pool = container.Resolve<BulletsPool>().PoolOf(BulletId{});
    // Four balls left from the first row plus one reloaded make five active; the fired one no
    // longer counts.
    EXPECT_EQ(pool.NumActive(), size_t(WeaponMaxVisible));
    auto& bursts = container.Resolve<EffectsSpawner>().LoadedItems();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->effectId, EffectId{EffectType::BallsExplosion});
    EXPECT_NEAR(glm::distance(bursts[0]->GetTransform().Position(), journal[0].ballPosition), 0.0f, 1e-3f);

    // The next reload takes the returned ball from the pool instead of making one.
    Fire();
    StepUntilArrived(2);
    // The first reload ran while the fired ball was still out, so a sixth ball had to be made. Now
    // that ball is idle in the pool, the second reload takes it and the total stays at 5 + 1 = 6.
    EXPECT_EQ(Row().back(), front) << "the returned ball is handed out again";
    EXPECT_EQ(Row().back()->Color, EightBallColors[WeaponMaxVisible + 1]);
    EXPECT_EQ(pool.NumTotal(), size_t(WeaponMaxVisible + 1));
}

// A level's ball damage is every ball's it spawns, the reloads' too; a ball back from its pool in a
// level that sets none carries the template's again.
TEST_F(WeaponTest, TheLevelsBallDamageGoesWithEveryBallItSpawnsAndNoFurther) {
    // Set before the level is made, so the first row is spawned with it too.
    playedLevel.config->BallDamage = 0.25f;
    MakeLevel(EightBallColors);
    Reset();
    for (auto* ball : Row()) EXPECT_FLOAT_EQ(ball->Damage, 0.25f);
    Fire();
    StepUntilArrived(1);
    EXPECT_FLOAT_EQ(journal[0].damage, 0.25f) << "the hit is resolved with the level's damage";
    EXPECT_FLOAT_EQ(Row().back()->Damage, 0.25f) << "the reload";

    // Clearing the value touches no ball already in the row: the next one fired still carries
    // 0.25. Only a ball spawned from here on gets the template's 1.0.
    playedLevel.config->BallDamage.reset();
    // The wait matters: the next reload has to pick up the ball that once carried 0.25, or the
    // check on the template's damage would say nothing about reuse.
    engine.Step(30);  // the fired ball is back in its pool
    Fire();
    StepUntilArrived(2);
    EXPECT_FLOAT_EQ(journal[1].damage, 0.25f) << "loaded before the change";
    EXPECT_FLOAT_EQ(Row().back()->Damage, 1.0f) << "the pooled ball spawned again has the template's damage";
}

TEST_F(WeaponTest, OneBallInFlightAtATimeAndNoneBeforeTheHitWasProcessed) {
    MakeLevel(EightBallColors);
    Reset();
    ruleReloads = false;  // the hit is not processed yet (a miss never is)
    Fire();
    engine.Step();
    // Shoot is called directly, not through Fire, so inFlight stays on the ball that is really
    // flying.
    TheWeapon().Shoot();  // a tap during the flight
    StepUntilArrived(1);
    engine.Step(40);
    for (int i = 0; i < 3; ++i) TheWeapon().Shoot(), engine.Step(20);
    EXPECT_EQ(journal.size(), 1u) << "taps before the hit was processed fire nothing";
    EXPECT_EQ(Row().size(), size_t(WeaponMaxVisible - 1));
    // The first five spawns, four in the row and the one fired; a sixth would mean some tap had
    // caused a reload.
    EXPECT_EQ(container.Resolve<BulletsSpawner>().LoadedItems().size(), size_t(WeaponMaxVisible)) << "nothing spawned meanwhile";

    // Plays the part of the rules answering late. The reload happens within this call, so Ready is
    // checked without a step in between.
    target->AnnounceElements();  // processed at last
    EXPECT_TRUE(TheWeapon().Ready());
    ruleReloads = true;
    Fire();
    StepUntilArrived(2);
    EXPECT_EQ(journal[1].color, EightBallColors[1]);
}

TEST_F(WeaponTest, ASingleBallSitsAtTheFiringPointAndTheQueueRunningDryStillMakesTheWeaponReady) {
    MakeLevel({"blue"});
    Reset();
    ASSERT_EQ(Row().size(), 1u);
    ExpectRowInSlots("a single ball");
    Fire();
    StepUntilArrived(1);
    EXPECT_TRUE(Row().empty()) << "no colour left to load";
    // Contrast with a reload that fails or a weapon that never had a ball: a queue that has merely
    // run out leaves the weapon ready with an empty row.
    EXPECT_TRUE(TheWeapon().Ready()) << "ready, so the level ends by its own rules";
    TheWeapon().Shoot();  // nothing to fire: no crash, no shot
    engine.Step(30);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(WeaponTest, AGeneratedColourAfterTheLastBallAppearsAtTheFiringPoint) {
    MakeLevel({"blue"});
    Reset();
    Fire();
    // Added after the shot but before the arrival, when the reload asks for a colour. The row is
    // empty by then, so the new ball becomes index 0 and needs the firing point and the front
    // scale of 0.5, not a waiting slot.
    colors.waiting.push_back("green");  // the queue topped itself up with a generated colour
    StepUntilArrived(1);
    ASSERT_EQ(Row().size(), 1u);
    engine.Step(30);
    ExpectRowInSlots("the reloaded single ball");
}

TEST_F(WeaponTest, AnEmptyWeaponReportsAtOnceLogsAndFiresNothing) {
    // Capturing starts before the level is made, so the single error counted below covers both
    // making the level and loading the weapon.
    Platform::LogCapture log;
    MakeLevel({});
    bool done = false;
    TheWeapon().ResetWeapon([&] { done = true; });
    // No frame is stepped between the call and this check: the report has to come from inside
    // ResetWeapon.
    EXPECT_TRUE(done) << "the level start does not hang on an empty weapon";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("no ball colours"));
    EXPECT_FALSE(TheWeapon().Ready());
    TheWeapon().Shoot();
    engine.Step(30);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(container.Resolve<BulletsSpawner>().LoadedItems().empty());
}

TEST_F(WeaponTest, AFailingReloadIsLoggedAndLeavesTheWeaponNotReady) {
    MakeLevel(EightBallColors);
    Reset();
    Platform::LogCapture log;
    // Switched on only after Reset, so the first row loads normally and just the reload after the
    // hit fails. The failure has to end up in the log, since it happens inside the collision
    // signal's handling.
    colors.failUse = true;
    Fire();
    StepUntilArrived(1);
    EXPECT_TRUE(log.Contains("the colour queue broke"));
    EXPECT_FALSE(TheWeapon().Ready());
    EXPECT_EQ(Row().size(), size_t(WeaponMaxVisible - 1)) << "no ball was loaded";
}

TEST_F(WeaponTest, TheBallShowsItsPaletteColourAndBallMaterial) {
    MakeLevel({"red", "any"});
    Reset();
    auto& palette = container.Resolve<IPaletteProvider>();
    for (auto* ball : Row()) {
        SCOPED_TRACE(ball->Color);
        // The search starts at the ball's own object and goes through its children, because the
        // renderer need not sit on the ball itself.
        auto* renderer = ball->Owner().GetComponentInChildren<Platform::MeshRenderer>(true);
        ASSERT_NE(renderer, nullptr);
        Platform::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        EXPECT_EQ(block.GetColor("_BaseColor"), palette.GetPalette(ball->Color).color);
        // Compares the material itself, not its look: the ball has to use the palette's shared
        // one.
        EXPECT_EQ(renderer->sharedMaterial, palette.GetBulletMaterial(ball->Color));
    }
    auto* plain = Row()[0]->Owner().GetComponentInChildren<Platform::MeshRenderer>(true);
    auto* rainbow = Row()[1]->Owner().GetComponentInChildren<Platform::MeshRenderer>(true);
    EXPECT_NE(plain->sharedMaterial, rainbow->sharedMaterial) << "\"any\" has a ball material of its own";
}

TEST_F(WeaponTest, ABallDespawnsOnceAndComesBackWithItsModelRestored) {
    MakeLevel({"red"});
    Reset();
    auto* ball = Row().front();
    // The reference stays good through despawn and respawn, because the same object is switched
    // off and on again.
    auto& model = ball->Owner().FindChild("Model")->GetTransform();
    glm::vec3 authored = model.localScale;
    Fire();
    StepUntilArrived(1);
    // Two frames after arrival the squash is under way but not over, so the model's scale differs
    // from the stored one.
    engine.Step(2);
    EXPECT_NE(model.localScale, authored) << "squashing on arrival";
    engine.Step(30);
    ASSERT_TRUE(ball->IsDespawned());
    auto& pool = container.Resolve<BulletsPool>().PoolOf(BulletId{});
    ball->Despawn();
    // The level had a single ball and no colour for a reload, so the pool holds exactly one.
    // Returning it twice would let two callers be handed the same ball.
    EXPECT_EQ(pool.NumInactive(), 1u) << "a second despawn returns nothing more";
    auto& again = container.Resolve<BulletsSpawner>().CreateBullet({true, "blue", glm::vec3(1.0f), glm::quat(1, 0, 0, 0), 0.5f}, BulletId{});
    EXPECT_EQ(&again, ball);
    EXPECT_EQ(model.localScale, authored);
    // The requested 0.5 goes to the ball's root, while the model below it is back at its own
    // scale; a squash left on the model would multiply into the size on screen.
    EXPECT_EQ(again.GetTransform().localScale, glm::vec3(0.5f));
    EXPECT_EQ(again.GetTransform().Position(), glm::vec3(1.0f));
    EXPECT_TRUE(again.Owner().ActiveSelf());
}

TEST_F(WeaponTest, ABallReturnedInFlightNeverArrivesAndComesBackStill) {
    MakeLevel(EightBallColors);
    Reset();
    auto* ball = Row().front();
    Fire();
    engine.Step(3);
    auto& spawner = container.Resolve<BulletsSpawner>();
    // Returns the four balls in the row and the one in flight together.
    spawner.Clear();  // the next level's preparation while the ball flies
    glm::vec3 whereReturned = ball->GetTransform().Position();
    engine.Step(60);
    EXPECT_TRUE(journal.empty()) << "a returned ball reports no hit";
    EXPECT_EQ(ball->GetTransform().Position(), whereReturned);

    std::vector<BaseBullet*> handedOut;
    // Five balls are asked for after five were returned, so the once-flying ball must be among
    // them whichever order the pool uses.
    for (int i = 0; i < WeaponMaxVisible; ++i)
        handedOut.push_back(&spawner.CreateBullet({true, "blue", glm::vec3(float(i), 5.0f, 0.0f), glm::quat(1, 0, 0, 0), 0.5f}, BulletId{}));
    ASSERT_NE(std::find(handedOut.begin(), handedOut.end(), ball), handedOut.end()) << "the returned balls are reused";
    // A flight or scaling still running on a reused ball would move or resize it in these frames;
    // the checks compare exactly, without tolerance.
    engine.Step(30);
    for (int i = 0; i < WeaponMaxVisible; ++i) {
        EXPECT_EQ(handedOut[i]->GetTransform().Position(), glm::vec3(float(i), 5.0f, 0.0f)) << "ball " << i << " moved on";
        EXPECT_EQ(handedOut[i]->GetTransform().localScale, glm::vec3(0.5f)) << "ball " << i << " rescaled";
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(WeaponTest, TheLoaderMakesTheSavedWeaponAndNamesAnUnknownOne) {
    MakeLevel({"red"});
    EXPECT_NE(view->LevelWeaponData.Weapon, nullptr);
    EXPECT_EQ(colors.setups, 1) << "the colour queue is set up before the weapon is loaded";
    saved.id = "Cannon";
    try {
        view->weaponLoader->LoadWeapon();
        // Reached only if nothing was thrown. The message must hold the id so that the log tells
        // which saved weapon is unknown.
        ADD_FAILURE() << "an unknown weapon id loads nothing";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Cannon"), std::string::npos) << e.what();
    }
}

TEST_F(WeaponTest, TapsFireOnlyBetweenTheLevelStartAndItsEnd) {
    MakeLevel(EightBallColors);
    auto& controller = container.Resolve<PlayerAttackController>();
    Reset();
    // The weapon is loaded and ready here, so only the unarmed controller can be holding the shot
    // back.
    input.Tap({10.0f, 10.0f});
    engine.Step(30);
    EXPECT_TRUE(journal.empty()) << "not armed before the level starts";

    bus.Fire(Orvane::Levels::LevelStarted{});
    EXPECT_TRUE(controller.Armed());
    // The tap makes the controller shoot, not Fire, so the flying ball is noted by hand before it
    // leaves the row; the recorded position depends on it.
    inFlight = Row().front();
    input.Tap({300.0f, 900.0f});
    StepUntilArrived(1);

    bus.FireWithInterfaces(Orvane::Levels::LevelFailing{});
    EXPECT_FALSE(controller.Armed());
    input.Tap({10.0f, 10.0f});
    engine.Step(30);
    // The hit was answered with a reload, so the weapon is ready again and the second tap is
    // stopped by the controller alone.
    EXPECT_EQ(journal.size(), 1u) << "disarmed by the level's end";
}

TEST_F(WeaponTest, TheStartWaitsForThePopInAndTheEndStopsTheRowWhereItIs) {
    MakeLevel(EightBallColors);
    StartLevelCommand start(views);
    auto started = static_cast<Corvid::ICommand&>(start).Run();
    EXPECT_FALSE(started.IsDone()) << "held while the balls pop in";
    // The command finishes only through the pop-in's report, and that needs frames; the limit
    // keeps a lost report from hanging the test.
    for (int i = 0; i < 600 && !started.IsDone(); ++i) engine.Step();
    EXPECT_TRUE(started.IsDone());
    EXPECT_TRUE(TheWeapon().Ready());

    Fire();
    // After the shot the ball from slot 1 is on its way from x = -0.64 to 0. Three frames leave it
    // in between, which the last check relies on.
    engine.Step(3);  // the row is sliding
    DespawnPoolsElements end(views);
    EXPECT_TRUE(static_cast<Corvid::ICommand&>(end).Run().IsDone());
    // Should the fired ball still arrive, no reload may change the row while its positions are
    // compared.
    ruleReloads = false;  // the row as it was when the level ended
    // A copy, since Row() would follow later changes.
    auto row = Row();
    std::vector<glm::vec3> frozen;
    for (auto* ball : row) frozen.push_back(ball->GetTransform().Position());
    engine.Step(30);
    for (size_t k = 0; k < row.size(); ++k)
        EXPECT_EQ(row[k]->GetTransform().Position(), frozen[k]) << "ball " << k << " kept sliding";
    EXPECT_NE(frozen[0], ExpectedWeaponSlot(0)) << "stopped short of its slot";
}

// Only counts the requests; nothing is written anywhere.
class WeaponTestScheduler final : public Corvid::Saves::ISaveScheduler {
public:
    void ScheduleSave() override { ++scheduled; }
    int scheduled = 0;
};

TEST(PlayerDataTest, ANewPlayerHasTheBallsWeaponAndAChoiceIsSaved) {
    WeaponTestScheduler scheduler;
    Corvid::Saves::SaveablesRegistry saveables;
    Corvid::Saves::SaveRecordRegistry records;
    Corvid::Saves::SaveInjector injector{records};
    Corvid::Saves::SaveableDependencies saves{scheduler, saveables, injector};
    WeaponsSettings weapons;
    weapons.Weapons = {{"BallsWeapon", "", {}}, {"Cannon", "", {}}};
    PlayerDataComponent player(saves, weapons);
    // A choice made before the first-launch preparation, so that the preparation is seen to put
    // the default weapon back.
    player.SavePlayerWeaponId("Cannon");
    player.PrepareInitial();
    EXPECT_EQ(player.WeaponId(), "BallsWeapon") << "the first-launch record";
    // Choosing and preparing together ask for one save.
    EXPECT_EQ(scheduler.scheduled, 1);

    player.SavePlayerWeaponId("Cannon");
    EXPECT_EQ(scheduler.scheduled, 2) << "every change asks for a save";
    // A second component fed with the first one's record stands for the next launch of the game.
    PlayerDataComponent relaunched(saves, weapons);
    relaunched.Deserialize(player.Serialize(), Corvid::Saves::UtcNow());
    EXPECT_EQ(relaunched.WeaponId(), "Cannon");
}

// A saved id that names no weapon plays the default, and the save keeps what it held.
TEST(PlayerDataTest, ASavedIdThatNamesNoWeaponPlaysTheDefaultAndIsKept) {
    WeaponTestScheduler scheduler;
    Corvid::Saves::SaveablesRegistry saveables;
    Corvid::Saves::SaveRecordRegistry records;
    Corvid::Saves::SaveInjector injector{records};
    Corvid::Saves::SaveableDependencies saves{scheduler, saveables, injector};
    WeaponsSettings weapons;
    weapons.Weapons = {{"BallsWeapon", "", {}}};
    // The last id differs from a real one only in case, so ids have to match exactly.
    for (const char* saved : {"nope", "", "ballsweapon"}) {
        SCOPED_TRACE(std::string("saved id \"") + saved + "\"");
        // A new capture each round, so the single error is counted for one id at a time.
        Platform::LogCapture log;
        PlayerDataComponent player(saves, weapons);
        PlayerDataSave save;
        save.WeaponId = saved;
        player.Deserialize(save, Corvid::Saves::UtcNow());
        EXPECT_EQ(player.WeaponId(), "BallsWeapon");
        // The default is used for play only; writing it into the record would lose the id the
        // player had.
        EXPECT_EQ(player.Serialize().WeaponId, saved);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    }
}

}  // namespace

namespace {

// The sector the ball was aimed at is erased while the ball flies: the ball does not stop in the
// hole at the rim but flies on to the sector the hit axis meets now, and says it stopped there.
TEST_F(WeaponTest, ABallAimedAtASectorThatLeftFliesOnToTheOneItTouches) {
    MakeLevel(EightBallColors);
    Reset();
    // The axis is taken from the disc before the shot and used for both touches, so the two
    // results differ only because of the erased sector.
    const glm::vec3 bottom = target->BottomChartPoint();
    const TargetRay axis{bottom, glm::normalize(target->TopChartPoint() - bottom)};
    auto aimed = target->Touch(axis);
    ASSERT_TRUE(aimed.touched);
    Fire();
    engine.Step(2);
    ASSERT_TRUE(journal.empty()) << "still in flight";
    // Erased after two frames, when the ball has left but not arrived. The target point found at
    // the shot is out of date from here on.
    target->EraseElement(*aimed.sector);
    auto beyond = target->Touch(axis);
    ASSERT_TRUE(beyond.touched) << "the axis meets another sector across the hole";
    ASSERT_NE(beyond.sector, aimed.sector);

    std::optional<glm::vec3> told;
    // A second listener beside the fixture's: that one records where the ball is, this one what
    // the signal says. The named connection keeps the subscription until the test ends.
    auto told_ = bus.Subscribe<BulletCollision>([&](const BulletCollision& hit) { told = hit.Point; });
    StepUntilArrived(1);
    // The distance from the old point separates flying on from stopping at the rim; the next check
    // then pins the ball to the new point.
    EXPECT_GT(glm::distance(journal[0].ballPosition, aimed.point), 0.3f) << "not left at the rim";
    EXPECT_NEAR(glm::distance(journal[0].ballPosition, beyond.point), 0.0f, 1e-3f) << "at the sector it touches";
    ASSERT_TRUE(told.has_value());
    EXPECT_NEAR(glm::distance(*told, beyond.point), 0.0f, 1e-3f) << "and the collision says where that is";
}

}  // namespace
