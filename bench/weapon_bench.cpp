// A long level of shots: 1,000 balls fired one after another from the shipped weapon at a disc whose
// rule book reloads after every hit. When the level is over and the next one prepared, the balls and
// their bursts must all be back in their pools: no more live objects or allocations than after a
// short level played the same way.

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <cstdio>

#include "allocation_count.h"
#include "game/level_view/level_view.h"
#include "game/pools/game_objects_factory.h"
#include "game/signals.h"
#include "game/splotter.h"
#include "game/weapon/bullets.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/player_data.h"
#include "game/weapon/weapon.h"
#include "game/weapon/weapon_loader.h"
#include "game/weapon_fakes.h"
#include "level/levels.h"
#include "platform/render.h"
#include "support/harness.h"
#include "smoke.h"

namespace {

using namespace Orvane::Splotter;

size_t CountObjects(const Platform::GameObject& object) {
    size_t n = 1;
    for (auto& child : object.Children()) n += CountObjects(*child);
    return n;
}

struct ShootingRange {
    ShootingRange() : templates(registry, engine.Engine().GetResources()) {
        for (auto& type : Platform::PresentationComponentTypes()) registry.RegisterAdder(std::string(type.name), type.add);
        RegisterSplotterComponents(registry);
        auto& resources = engine.Engine().GetResources();
        Platform::PlatformInstaller(engine.Engine(), templates).InstallBindings(container);  // the engine's parts, as the program binds them
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(
            Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings"));
        container.Bind<WeaponsSettings>().FromInstance(Platform::LoadSettingsAsset<WeaponsSettings>(resources, "Settings/WeaponsSettings"));
        container.Bind<LevelsEnvironmentSettings>().FromInstance(
            Platform::LoadSettingsAsset<LevelsEnvironmentSettings>(resources, "Settings/LevelsEnvironmentSettings"));
        container.Bind<HitTargetAnimationSettings>().FromInstance(
            Platform::LoadSettingsAsset<HitTargetAnimationSettings>(resources, "Settings/HitTargetAnimationSettings"));
        container.Bind<Orvane::Levels::IRandom, Orvane::Levels::StdRandom>().FromInstance(std::make_shared<Orvane::Levels::StdRandom>(Orvane::Levels::RandomSeed{5u}));
        container.Bind<IMainCameraSource, GameFakes::NoMainCamera>().FromInstance(camera);
        container.Bind<ILevelViewProvider, GameFakes::FixedViews>().FromInstance(views);
        container.Bind<IPlayerData, WeaponFakes::SavedWeapon>().FromInstance(player);
        container.Bind<IBulletsColorProvider, WeaponFakes::ScriptedColors>().FromInstance(colors);
        container.Bind<Orvane::Levels::ILevelProvider, WeaponFakes::PlayedLevel>().FromInstance(playedLevel);
        WeaponFakes::BindShippedPools(container);
        container.Start();
        bus.DeclareSignal<BulletCollision>();
        // The simplest rule book: every hit changes the disc, so the weapon reloads.
        hits = bus.Subscribe<BulletCollision>([this](const BulletCollision&) {
            ++arrived;
            views.view->HitTarget->AnnounceElements();
        });
    }
    // The objects go before the services they use (the disc's animator clears its spawner when it goes).
    ~ShootingRange() {
        auto& scene = engine.Engine().Scenes().Persistent();
        for (auto* root : scene.RootObjects()) root->Destroy();
        scene.RemoveDestroyed();
        container.Dispose();
    }

    // Prepares a level as the flow does: the last area goes, a new one is put in place and loaded.
    void PrepareLevel(int balls) {
        auto& scene = engine.Engine().Scenes().Persistent();
        if (area) area->Destroy();
        engine.Step();
        area = &scene.CreateObject("Area");
        area->SetActive(false);
        auto& stand = area->CreateChild("Stand");
        stand.GetTransform().localPosition = {0.0f, 1.6f, 0.0f};
        stand.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-90.0f, 180.0f, 0.0f)));
        auto& disc = stand.CreateChild("Target");
        auto& target = disc.AddComponent<PieTarget>();
        target.minChartElementValue = 0.1f;
        for (const char* c : {"red", "blue", "yellow"}) target.elements.push_back({1.0f, c, nullptr, false});
        disc.AddComponent<Platform::PieChartMesh>().overrideRadius = 1.6f;
        disc.AddComponent<HitTargetAnimator>();
        auto& place = area->CreateChild("Weapon");
        place.GetTransform().localPosition = {0.0f, -2.1f, 1.5f};
        auto& loader = place.AddComponent<WeaponLoader>();
        loader.weaponParent = &place;
        auto& view = area->AddComponent<LevelView>();
        view.environmentSettingsId = "meadow";
        view.HitTarget = &target;
        view.weaponLoader = &loader;
        const char* palette[] = {"red", "blue", "yellow", "green", "any"};
        for (int i = 0; i < balls; ++i) view.BallColors.push_back(palette[i % 5]);
        Platform::InjectGameObject(container, *area);
        views.view = &view;
        colors.waiting.assign(view.BallColors.begin(), view.BallColors.end());
        colors.active.clear();
        area->SetActive(true);
        view.LoadLevel();
        engine.Step();
    }

    // Plays the prepared level: every ball fired as soon as the weapon is ready, then the level ends.
    long PlayLevel(int balls) {
        auto& weapon = *views.view->LevelWeaponData.Weapon;
        bool loaded = false;
        weapon.ResetWeapon([&] { loaded = true; });
        while (!loaded) engine.Step();
        arrived = 0;
        long frames = 0;
        while (arrived < balls) {
            weapon.Shoot();
            engine.Step();
            ++frames;
        }
        weapon.ClearAmmo();  // the level-ending command
        engine.Step(90);     // the last squash and bursts end
        return frames;
    }

    size_t LiveObjects() {
        size_t n = 0;
        for (auto* root : engine.Engine().Scenes().Persistent().RootObjects()) n += CountObjects(*root);
        return n;
    }

    Testing::TestEngine engine;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder templates;
    Platform::SignalBus bus;
    GameFakes::NoMainCamera camera;
    GameFakes::FixedViews views;
    WeaponFakes::SavedWeapon player;
    WeaponFakes::ScriptedColors colors;
    WeaponFakes::PlayedLevel playedLevel;
    Platform::DiContainer container;
    Platform::GameObject* area = nullptr;
    Platform::Connection hits;
    int arrived = 0;
};

void BM_ThousandBallsLevel(benchmark::State& state) {
    constexpr int Balls = 1000;
    ShootingRange range;
    auto& ballPool = range.container.Resolve<BulletsPool>().PoolOf(BulletId{});
    auto& burstPool = range.container.Resolve<EffectsPool>().PoolOf(EffectId{EffectType::BallsExplosion});

    // The same level a few times first, so the pools hold what it needs and every kept object (each
    // ball's move tween, the fill slots, particle room) has reached its high-water mark, which one
    // level does not always reach: what grows after that is a leak.
    for (int warm = 0; warm < 3; ++warm) {
        range.PrepareLevel(Balls);
        range.PlayLevel(Balls);
    }
    range.PrepareLevel(Balls);
    const size_t objectsBefore = range.LiveObjects();
    const long liveBefore = Bench::LiveAllocations();
    const size_t ballsMadeBefore = ballPool.NumTotal(), burstsMadeBefore = burstPool.NumTotal();

    long frames = 0, allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        long start = Bench::AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        frames = range.PlayLevel(Balls);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocations = Bench::AllocationCount() - start;
    }
    range.PrepareLevel(Balls);  // the next level's preparation returns what the finished one handed out
    const size_t objectsAfter = range.LiveObjects();
    const long liveAfter = Bench::LiveAllocations();

    state.counters["balls"] = Balls;
    state.counters["frames"] = double(frames);
    state.counters["us/shot"] = seconds * 1e6 / Balls;
    state.counters["allocs/shot"] = double(allocations) / Balls;
    state.counters["balls made"] = double(ballPool.NumTotal());
    state.counters["bursts made"] = double(burstPool.NumTotal());
    state.counters["live objects growth"] = double(objectsAfter) - double(objectsBefore);
    state.counters["live allocations growth"] = double(liveAfter - liveBefore);
    std::printf("weapon: %d balls in %ld frames, %.1f us and %.1f allocations per shot; balls made %zu (before %zu), bursts made "
                "%zu (before %zu); live objects %zu -> %zu, live allocations %ld -> %ld\n",
                Balls, frames, seconds * 1e6 / Balls, double(allocations) / Balls, ballPool.NumTotal(), ballsMadeBefore,
                burstPool.NumTotal(), burstsMadeBefore, objectsBefore, objectsAfter, liveBefore, liveAfter);
    if (ballPool.NumActive() != 0 || burstPool.NumActive() != 0) state.SkipWithError("balls or bursts still out of their pools");
    if (objectsAfter > objectsBefore) state.SkipWithError("live objects grew over the level");
    if (liveAfter > liveBefore) state.SkipWithError("live allocations grew over the level");
}
BENCHMARK(BM_ThousandBallsLevel)->Iterations(Bench::Iterations(1))->Unit(benchmark::kMillisecond);

}  // namespace
