// Keyed pools and the effects on them: counts through spawn/despawn/clear, no object handed out
// twice, confetti visible again after reuse, burst colours from the palette, view-point placement.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <set>

#include "game/pools/effect_commands.h"
#include "game/erased/erased_sectors.h"
#include "game/pools/effects.h"
#include "support/harness.h"
#include "weapon_fakes.h"

namespace {

using namespace Orvane::Splotter;

const EffectId Burst{EffectType::BallsExplosion};
const EffectId Confetti{EffectType::Confetti};
const EffectId Dust{EffectType::Dust};

// Makes effect objects in the persistent scene, as the template factory would.
class FakeEffectsFactory final : public IFactory<EffectId, BaseEffect> {
public:
    explicit FakeEffectsFactory(Platform::DiContainer& container) : container(container) {}
    BaseEffect& Create(const EffectId& id) override {
        // Objects are made in the current engine, so a TestEngine must be alive here. The counter
        // rises first, which makes the names Effect1, Effect2 and so on.
        auto& object = Platform::Engine::Current().Scenes().Persistent().CreateObject("Effect" + std::to_string(++made));
        // With playOnAwake off, a test that finds the system playing knows that the effect's
        // Play() started it.
        object.AddComponent<Platform::ParticleSystem>().playOnAwake = false;
        BaseEffect* effect = nullptr;
        // Confetti and Dust are matched by id; an id that is neither becomes a ball burst.
        if (id == Confetti) effect = &object.AddComponent<ConfettiEffect>();
        else if (id == Dust) effect = &object.AddComponent<DustEffect>();
        else effect = &object.AddComponent<BallsExplosionEffect>();
        // The id is already set when InjectFrom runs and when the pool receives the effect.
        effect->effectId = id;
        effect->InjectFrom(container);
        return *effect;
    }
    Platform::DiContainer& container;
    int made = 0;
};

class FixedCamera final : public IMainCameraSource {
public:
    const Platform::Camera* MainCamera() const override { return camera; }
    // Not owned. Null stands for a scene without a main camera, and a test may change it between
    // two runs of a command.
    const Platform::Camera* camera = nullptr;
};

// gtest builds a new fixture for each test, so pool counts and spawner lists start from nothing
// every time.
class PoolsTest : public ::testing::Test {
protected:
    PoolsTest() {
        settings = std::make_shared<EffectsPoolsSettings>();
        // The two ids show both accepted forms, an object with effectType and a bare name. Dust
        // has no entry on purpose: one test expects an error for it, and another adds the entry
        // itself.
        nlohmann::json::parse(R"({"settings": [
            {"Template": "Templates/Burst", "id": {"effectType": "BallsExplosion"}},
            {"Template": "Templates/Confetti", "id": "Confetti", "memoryPoolSettings": {"InitialSize": 4}}]})")
            .get_to(*settings);
        palette = std::make_shared<PaletteSettings>();
        // Colours come as a hex string, three numbers or four numbers. Yellow has alpha 0.5 so
        // that a test can tell whether a burst copies the palette's alpha.
        nlohmann::json::parse(R"({"colors": [{"id": "red", "color": "#FF0000"}, {"id": "blue", "color": [0, 0, 1]},
                                             {"id": "yellow", "color": [1, 1, 0, 0.5]}, {"id": "any", "color": [1, 1, 1]}]})")
            .get_to(*palette);
        container.Bind<EffectsPoolsSettings>().FromInstance(settings);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(engine.Engine()));
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        container.Bind<IFactory<EffectId, BaseEffect>, FakeEffectsFactory>().FromInstance(factory);
        // Both are singles, so the spawner draws on the very pool whose counts the tests read
        // through the pool member.
        container.Bind<EffectsPool>().AsSingle();
        container.Bind<EffectsSpawner>().AsSingle();
        container.Start();
        pool = &container.Resolve<EffectsPool>();
    }

    // Members are built in this order: the engine comes before the container, and the container
    // before the factory that keeps a reference to it.
    Testing::TestEngine engine;
    Platform::DiContainer container;
    FakeEffectsFactory factory{container};
    std::shared_ptr<EffectsPoolsSettings> settings;
    std::shared_ptr<PaletteSettings> palette;
    // Points at the container's single instance and is valid only as long as the container.
    EffectsPool* pool = nullptr;
};

TEST_F(PoolsTest, SpawnReusesReturnedObjectsAndNeverHandsOneOutTwice) {
    EXPECT_EQ(settings->GetTemplate(Confetti), "Templates/Confetti");
    EXPECT_EQ(settings->GetPoolSettings(Confetti).InitialSize, 4);

    auto& a = pool->Spawn(Confetti, {"", {1, 2, 3}});
    auto& b = pool->Spawn(Confetti, {"", {0, 0, 0}});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(1, 2, 3));
    a.Despawn();
    a.Despawn();  // the second one does nothing
    auto& sub = pool->PoolOf(Confetti);
    EXPECT_EQ(sub.NumInactive(), 1u);
    // The one free object goes out first. Had the double Despawn above queued it twice, the next
    // Spawn would hand out the same object again, which the checks on c would catch.
    EXPECT_EQ(&pool->Spawn(Confetti, {}), &a);
    auto& c = pool->Spawn(Confetti, {});
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    // Four spawns made three objects, because a served twice. The InitialSize of 4 adds none to
    // the total.
    EXPECT_EQ(sub.NumTotal(), 3u);
    EXPECT_EQ(sub.NumActive(), 3u);
    pool->Despawn(Confetti, c);
    pool->Despawn(Confetti, c);  // straight to the pool, twice: still one free entry
    EXPECT_EQ(sub.NumInactive(), 1u);
    EXPECT_EQ(pool->PoolOf(Burst).NumTotal(), 0u);  // ids have their own sub-pools
    // An id without a settings entry is an error both when spawning and when asking for its
    // template.
    EXPECT_THROW(pool->Spawn(EffectId{EffectType::Dust}, {}), std::invalid_argument);
    EXPECT_THROW(settings->GetTemplate(EffectId{EffectType::Dust}), std::invalid_argument);
}

TEST_F(PoolsTest, SpawnerRemembersEachObjectOnceAndClearsThemAll) {
    auto& spawner = container.Resolve<EffectsSpawner>();
    auto& first = spawner.Create(Confetti, {});
    first.Despawn();
    EXPECT_EQ(&spawner.Create(Confetti, {}), &first);  // reused, remembered once
    spawner.Create(Burst, {"red", {}});
    // Three Create calls, two objects: the confetti handed out twice and one burst.
    EXPECT_EQ(spawner.LoadedItems().size(), 2u);
    spawner.Clear();
    EXPECT_TRUE(spawner.LoadedItems().empty());
    EXPECT_EQ(pool->PoolOf(Confetti).NumInactive(), 1u);
    EXPECT_EQ(pool->PoolOf(Burst).NumInactive(), 1u);
    EXPECT_TRUE(first.IsDespawned());
    spawner.Clear();  // nothing left to return
    EXPECT_EQ(pool->PoolOf(Confetti).NumInactive(), 1u);
}

TEST_F(PoolsTest, ReusedConfettiIsShownAgainAndStopsWhenReturned) {
    auto& confetti = pool->Spawn(Confetti, {});
    confetti.Play();
    engine.Step();
    auto& particles = *confetti.Owner().GetComponent<Platform::ParticleSystem>();
    EXPECT_TRUE(particles.IsPlaying());
    // Returning an effect must hide its object and also leave no live particle, or the next use
    // would begin with remains of the last one.
    confetti.Despawn();
    EXPECT_FALSE(confetti.Owner().ActiveSelf());
    EXPECT_FALSE(particles.IsAlive());
    auto& again = pool->Spawn(Confetti, {"", {0, 5, 0}});
    // An assertion that stops the test, because the checks below say something about reuse only if
    // this is the same object.
    ASSERT_EQ(&again, &confetti);
    EXPECT_TRUE(again.Owner().ActiveSelf());
    EXPECT_FALSE(again.IsDespawned());
}

TEST_F(PoolsTest, BurstTakesTheBallColourOrFourPaletteColoursForAny) {
    auto& burst = pool->Spawn(Burst, {"yellow", {}});
    // This refers to the component's own startColor, which a later spawn of the same object sets
    // anew, so it is checked before Despawn.
    auto& gradient = burst.Owner().GetComponent<Platform::ParticleSystem>()->startColor;
    ASSERT_EQ(gradient.keys.size(), 2u);
    for (auto& key : gradient.keys) EXPECT_EQ(key.color, glm::vec4(1, 1, 0, 1));  // opaque whatever the palette says
    EXPECT_EQ(gradient.keys[1].time, 1.0f);

    burst.Despawn();
    auto& any = pool->Spawn(Burst, {"any", {}});
    auto& mixed = any.Owner().GetComponent<Platform::ParticleSystem>()->startColor;
    ASSERT_EQ(mixed.keys.size(), 4u);
    const float times[] = {0.0f, 0.33f, 0.66f, 1.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mixed.keys[i].time, times[i]);
        auto rgb = glm::vec3(mixed.keys[i].color);
        bool fromPalette = false;
        // The palette's "any" entry counts as a source too. Alpha is left out of the comparison
        // because a burst need not keep the palette's, as yellow showed above.
        for (auto& entry : palette->colors) fromPalette |= glm::vec3(entry.color) == rgb;
        EXPECT_TRUE(fromPalette) << i;
    }
    // A colour id missing from the palette throws instead of falling back to some default colour.
    EXPECT_THROW(pool->Spawn(Burst, {"purple", {}}), std::invalid_argument);
}

TEST_F(PoolsTest, AFinishedBurstOrConfettiReturnsItself) {
    for (auto id : {Burst, Confetti}) {
        SCOPED_TRACE(nlohmann::json(id).dump());
        auto& effect = pool->Spawn(id, {"red", {}});
        auto& particles = *effect.Owner().GetComponent<Platform::ParticleSystem>();
        // Five particles born at 0 with a lifetime of 0.1, in a system 0.1 long, are all gone soon
        // after 0.1. Three steps must fall short of that and 33 must pass it.
        particles.duration = 0.1f;
        particles.startLifetime = {0.1f, 0.1f};
        particles.bursts = {{0.0f, 5}};
        effect.Play();
        engine.Step(3);
        EXPECT_FALSE(effect.IsDespawned()) << "still playing";
        // Nothing here calls Despawn: the effect has to notice the end of its particles and go
        // back to the pool by itself.
        engine.Step(30);
        EXPECT_TRUE(effect.IsDespawned());
        EXPECT_FALSE(effect.Owner().ActiveSelf());
        EXPECT_EQ(pool->PoolOf(id).NumInactive(), 1u);
    }
}

TEST_F(PoolsTest, AnAnyBurstMixesSeveralPaletteColours) {
    // Four independent picks from four colours: one burst in a single colour is a 1-in-64 event,
    // ten in a row never happens unless the picks are not independent.
    std::set<std::vector<float>> seen;
    bool mixedBurst = false;
    for (int i = 0; i < 10; ++i) {
        auto& any = pool->Spawn(Burst, {"any", {}});
        std::set<std::vector<float>> inThisBurst;
        for (auto& key : any.Owner().GetComponent<Platform::ParticleSystem>()->startColor.keys)
            inThisBurst.insert({key.color.r, key.color.g, key.color.b});
        // A set of size 1 means that all four keys have one colour, with a chance of 4 * (1/4)^4 =
        // 1/64 per burst. One mixed burst in ten is enough to pass.
        mixedBurst |= inThisBurst.size() > 1;
        seen.insert(inThisBurst.begin(), inThisBurst.end());
        any.Despawn();
    }
    EXPECT_TRUE(mixedBurst);
    // Forty picks from four colours stay within two of them with a chance of at most 6 / 2^40, so
    // three distinct colours are a steady lower bound.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(PoolsTest, DustIsPlacedAtTheBottomCentreOfTheViewAndStaysOut) {
    // The fixture's settings lack Dust, so the entry is added first and Initialize then lets the
    // pool take it in.
    settings->settings.push_back({"Templates/Dust", Dust, {}});
    pool->Initialize();
    auto& spawner = container.Resolve<EffectsSpawner>();
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("Camera");
    auto& camera = object.AddComponent<Platform::Camera>();
    object.GetTransform().localPosition = {0, 1, 12};
    FixedCamera cameras;
    cameras.camera = &camera;
    ShowDustEffectCommand show(spawner, cameras);
    // The command is done as soon as Run returns, so its caller does not wait for the dust to play
    // out.
    EXPECT_TRUE(static_cast<Corvid::ICommand&>(show).Run().IsDone());
    ASSERT_EQ(spawner.LoadedItems().size(), 1u);
    auto* dust = spawner.LoadedItems()[0];
    EXPECT_EQ(dust->effectId, Dust);
    // The expected point comes from the same helper that EffectPlacementTest checks by itself.
    // This test shows that the dust lands at view point (0.5, 0).
    auto expected = ViewportPointOnPlane(camera, {0.5f, 0.0f});
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(glm::distance(dust->GetTransform().Position(), *expected), 0.0f, 1e-4f);
    EXPECT_TRUE(dust->Owner().GetComponent<Platform::ParticleSystem>()->IsPlaying());

    spawner.Clear();  // a dust effect is never returned
    EXPECT_FALSE(dust->IsDespawned());
    EXPECT_EQ(pool->PoolOf(Dust).NumInactive(), 0u);
}

TEST_F(PoolsTest, LoadingALevelReturnsWhatTheSpawnersHandedOut) {
    auto& spawner = container.Resolve<EffectsSpawner>();
    auto& confetti = spawner.Create(Confetti, {});
    auto& burst = spawner.Create(Burst, {"red", {}});
    confetti.Play();
    burst.Play();
    // A loose piece of the last level's disc.
    struct Copies final : IFactory<ErasedSectorId, ErasedSector> {
        ErasedSector& Create(const ErasedSectorId&) override {
            auto& object = Platform::Engine::Current().Scenes().Persistent().CreateObject("Copy");
            object.SetActive(false);
            object.AddComponent<Platform::MeshRenderer>();
            object.AddComponent<Platform::Rigidbody>();
            auto& sector = object.AddComponent<ErasedSector>();
            sector.Inject(*pool, random);
            return sector;
        }
        ErasedSectorsPool* pool = nullptr;
        Orvane::Levels::StdRandom random{Orvane::Levels::RandomSeed{1u}};
    } copies;
    ErasedSectorsPoolsSettings erasedSettings;
    erasedSettings.settings.push_back({"Templates/Pools/ErasedSector", {}, {}});
    ErasedSectorsPool erasedPool(erasedSettings, copies);
    // The pool needs the factory to be built and the factory needs the pool to inject its sectors.
    // The pointer is therefore set after construction, but before Initialize or a spawn can reach
    // Create, which dereferences it.
    copies.pool = &erasedPool;
    erasedPool.Initialize();
    ErasedSectorsSpawner erasedSpawner(erasedPool);
    auto& chart = Platform::Engine::Current().Scenes().Persistent().CreateObject("Disc").AddComponent<Platform::PieChartMesh>();
    auto& piece = erasedSpawner.EraseSector(chart.AddElement("Sector", 1.0f, glm::vec4(1.0f)));

    BulletPoolsSettings ballSettings;
    ballSettings.settings.push_back({"Templates/Pools/Ball", {}, {}});
    WeaponFakes::CodeBalls balls(container);
    BulletsPool ballPool(ballSettings, balls);
    ballPool.Initialize();
    container.Bind<BulletsPool>().FromInstance(ballPool);
    BulletsSpawner ballSpawner(ballPool);
    auto& flying = ballSpawner.CreateBullet({true, "red", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f}, BulletId{});

    // What a level view's LoadLevel() does before the next level.
    ballSpawner.Clear();
    spawner.Clear();
    erasedSpawner.Clear();
    // Confetti and burst were playing and the ball was handed out when Clear ran: returning does
    // not wait for an effect to finish.
    EXPECT_TRUE(flying.IsDespawned());
    EXPECT_TRUE(ballSpawner.LoadedItems().empty());
    EXPECT_TRUE(confetti.IsDespawned());
    EXPECT_TRUE(burst.IsDespawned());
    EXPECT_TRUE(piece.IsDespawned());
    EXPECT_EQ(erasedPool.PoolOf({}).NumActive(), 0u);
    EXPECT_TRUE(spawner.LoadedItems().empty());
    EXPECT_EQ(pool->PoolOf(Confetti).NumActive(), 0u);
    EXPECT_EQ(pool->PoolOf(Burst).NumActive(), 0u);
}

TEST(EffectPlacementTest, MeetsThePlaneFourUnitsAlongTheCameraForward) {
    Testing::TestEngine engine;
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("Camera");
    auto& camera = object.AddComponent<Platform::Camera>();
    object.GetTransform().localPosition = {0, 0, 12};  // looking along -Z: the plane is z = -4
    auto centre = ViewportPointOnPlane(camera, {0.5f, 0.5f});
    ASSERT_TRUE(centre.has_value());
    // The four units count from the world origin, not from the camera. Seen from z = 12 the plane
    // is 16 units away; counted from the camera it would lie at z = 8.
    EXPECT_NEAR(centre->z, -4.0f, 1e-3f);
    EXPECT_NEAR(centre->x, 0.0f, 1e-3f);
    auto bottom = ViewportPointOnPlane(camera, {0.5f, 0.0f});
    ASSERT_TRUE(bottom.has_value());
    // Only a loose bound is tested, so the exact field of view is not pinned here.
    EXPECT_LT(bottom->y, -1.0f);  // bottom centre of the view lies below the axis

    // From z = -10 the plane at z = -4 is 6 units behind the view, so there is no point to return
    // and the result is empty.
    object.GetTransform().localPosition = {0, 0, -10};  // past the plane, still looking along -Z: behind it
    EXPECT_FALSE(ViewportPointOnPlane(camera, {0.5f, 0.5f}).has_value());
}

}  // namespace

namespace {

// Draws the lowest or the highest value of every range.
class EdgeRandom final : public Orvane::Levels::IRandom {
public:
    bool high = false;
    // The upper bound of whole numbers is exclusive, so Range(3, 5) gives 3 or 4. The fraction
    // overload includes its maximum and returns it unchanged.
    int Range(int minInclusive, int maxExclusive) override { return high ? maxExclusive - 1 : minInclusive; }
    float Range(float minInclusive, float maxInclusive) override { return high ? maxInclusive : minInclusive; }
};

TEST_F(PoolsTest, WinConfettiComesThreeOrFourAtATimeAndNothingWithoutACamera) {
    auto& spawner = container.Resolve<EffectsSpawner>();
    auto& object = engine.Engine().Scenes().Persistent().CreateObject("Camera");
    auto& camera = object.AddComponent<Platform::Camera>();
    object.GetTransform().localPosition = {0, 0, 12};
    FixedCamera cameras;
    EdgeRandom random;
    for (bool high : {false, true}) {
        random.high = high;
        // Returns the effects of the previous pass, so the list below counts just those of this
        // command.
        spawner.Clear();
        cameras.camera = &camera;
        ShowFinalEffectsCommand show(spawner, cameras, random);
        EXPECT_TRUE(static_cast<Corvid::ICommand&>(show).Run().IsDone());
        ASSERT_EQ(spawner.LoadedItems().size(), high ? 4u : 3u);
        // Every draw sits on the same edge, so all effects of a pass land on one point. The two
        // passes pin the corners of the allowed area, (0.05, 0.4) and (0.95, 0.97), along with the
        // counts 3 and 4.
        auto expected = ViewportPointOnPlane(camera, high ? glm::vec2{0.95f, 0.97f} : glm::vec2{0.05f, 0.4f});
        for (auto* effect : spawner.LoadedItems()) {
            EXPECT_EQ(effect->effectId, Confetti);
            EXPECT_NEAR(glm::distance(effect->GetTransform().Position(), *expected), 0.0f, 1e-3f);
            EXPECT_TRUE(effect->Owner().GetComponent<Platform::ParticleSystem>()->IsPlaying());
        }
    }
    spawner.Clear();
    // Without a main camera there is no view to place effects in, so the command must create none
    // and still run without an error.
    cameras.camera = nullptr;
    ShowFinalEffectsCommand none(spawner, cameras, random);
    static_cast<Corvid::ICommand&>(none).Run();
    EXPECT_TRUE(spawner.LoadedItems().empty());
}

}  // namespace
