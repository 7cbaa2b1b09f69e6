#pragma once
// A small world for the rules of a hit: a started target on a headless engine, the level view that
// holds it, a current level whose number and switches a test sets, and the queue, feature provider,
// resolver and collision handler made by a container as the game installer binds them.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "game/erased/erased_sectors.h"
#include "game/hits/hits.h"
#include "game/level_view/level_view.h"
#include "game/target/hit_target.h"
#include "game/weapon/bullets.h"  // the level view takes the ball spawner
#include "support/harness.h"
#include "game_fakes.h"

namespace HitsWorld {

using namespace Orvane::Splotter;
using Orvane::Levels::LevelCompletionMode;
using Orvane::Levels::LevelConfig;

// Floats and integers come from their scripts in order; an empty script gives the range's minimum.
class ScriptedDraws final : public Orvane::Levels::IRandom {
public:
    // The scripted value is an offset, capped at the last value of the range: for 0 to 3
    // exclusive, 2 gives 2 and 5 also gives 2. The draw is counted even when the script is empty.
    int Range(int minInclusive, int maxExclusive) override {
        ++intDraws;
        if (ints.empty()) return minInclusive;
        int value = ints.front();
        ints.pop_front();
        return std::min(minInclusive + value, maxExclusive - 1);
    }
    // The script gives a fraction of the range, so 0.21 over 0 to 1 is 0.21 and 1 reaches the
    // inclusive maximum. Unlike the integer draw, the result is not capped.
    float Range(float minInclusive, float maxInclusive) override {
        ++floatDraws;
        if (floats.empty()) return minInclusive;
        float value = floats.front();
        floats.pop_front();
        return minInclusive + value * (maxInclusive - minInclusive);
    }
    // Used values are removed, so a test can check that a script was drawn to its end.
    std::deque<int> ints;      // offsets from the minimum
    std::deque<float> floats;  // 0..1 along each range
    int intDraws = 0;
    int floatDraws = 0;
};

class ScriptedLevel final : public Orvane::Levels::ILevelProvider {
public:
    // Fills the optional at once, because the moves and GetLevelByNumber dereference it without a
    // check.
    ScriptedLevel() { Set(1, {}); }
    // The config is taken by value, so MoveToNext and MoveTo have copied the current one before
    // the level that owns it is replaced.
    void Set(int number, LevelConfig config) {
        levelNumber = number;
        level = Orvane::Levels::Level{number, std::make_shared<const LevelConfig>(std::move(config))};
    }
    int CurrentLevelNumber() const override { return levelNumber; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override { Set(levelNumber + 1, *level->Config); }
    void MoveTo(int number) override { Set(number, *level->Config); }
    // Any number gets the current level's config, and the current level stays where it is.
    Orvane::Levels::Level GetLevelByNumber(int number) override { return {number, level->Config}; }

private:
    int levelNumber = 1;
    std::optional<Orvane::Levels::Level> level;
};

// The defaults make {"red"} a full-size sector that is not raised.
struct Sector {
    const char* color;
    float value = 1.0f;
    bool shifted = false;
};

// Has to stay above 1: the tests expect both level 1 and the level just before this one to have
// mixing locked.
constexpr int MixStartLevel = 3;

class World {
public:
    World() {
        auto animation = std::make_shared<HitTargetAnimationSettings>();
        animation->elementResizingDuration = 0.1f;
        animation->fillDuration = 0.1f;
        animation->maxShiftAdditiveScale = 0.2f;
        animation->elementPushDuration = 0.1f;
        palette = std::make_shared<PaletteSettings>();
        nlohmann::json::parse(R"({"colors": [
            {"id": "white", "color": [1, 1, 1], "overpainted": true}, {"id": "any", "color": [0.5, 0.5, 0.5]},
            {"id": "red", "color": [1, 0, 0]}, {"id": "blue", "color": [0, 0, 1]}, {"id": "yellow", "color": [1, 1, 0]},
            {"id": "purple", "color": [0.5, 0, 0.5]}, {"id": "orange", "color": [1, 0.5, 0]},
            {"id": "black", "color": [0, 0, 0], "overlaps": true}],
            "chartElementDefaultMaterial": {"Name": "Sector"}})")
            .get_to(*palette);
        // Red is in both mixes; blue with yellow has no entry and is a miss. Purple and orange
        // occur only as results, so a sector of either colour mixes with nothing.
        auto mixing = std::make_shared<MixingSettings>();
        nlohmann::json::parse(R"({"mixes": [{"result": "purple", "firstColor": "red", "secondColor": "blue"},
                                             {"result": "orange", "firstColor": "red", "secondColor": "yellow"}]})")
            .get_to(*mixing);
        // Neighbouring rows share their edge and the earlier one wins: damage 0.5 gives
        // denominator 2, 0.6 gives 3. Damage 1.0 falls in the last row, whose 0 means destroyed,
        // and 1.5 is beyond the table, which makes the resolver throw.
        division = std::make_shared<DivisionSettings>();
        nlohmann::json::parse(R"({"MinElementValue": 0.25, "DivisionsSettings": [
            {"DamageValueMin": 0.0, "DamageValueMax": 0.5, "Denominator": 2},
            {"DamageValueMin": 0.5, "DamageValueMax": 0.9, "Denominator": 3},
            {"DamageValueMin": 0.9, "DamageValueMax": 1.0, "Denominator": 0}]})")
            .get_to(*division);
        generation = std::make_shared<ColorsGenerationSettings>();
        config = std::make_shared<SplotterConfig>();
        config->FeatureConfig.LevelStartFeature[LevelFeature::Mix] = MixStartLevel;
        auto erased = std::make_shared<ErasedSectorsPoolsSettings>();
        nlohmann::json::parse(R"({"settings": [{"Template": "Templates/Pools/ErasedSector", "id": "Default"}]})").get_to(*erased);

        container.Bind<HitTargetAnimationSettings>().FromInstance(animation);
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        container.Bind<IMixingProvider, MixingSettings>().FromInstance(mixing);
        container.Bind<DivisionSettings>().FromInstance(division);
        container.Bind<ColorsGenerationSettings>().FromInstance(generation);
        container.Bind<SplotterConfig>().FromInstance(config);
        container.Bind<ErasedSectorsPoolsSettings>().FromInstance(erased);
        container.Bind<Orvane::Levels::IRandom, ScriptedDraws>().FromInstance(random);
        container.Bind<IMainCameraSource, GameFakes::NoMainCamera>().FromInstance(camera);
        container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<IFactory<ErasedSectorId, ErasedSector>, GameFakes::CodeCopies>().FromInstance(copies);
        container.Bind<ErasedSectorsPool>().AsSingle();
        container.Bind<ErasedSectorsSpawner>().AsSingle();
        container.Bind<Orvane::Levels::ILevelProvider, ScriptedLevel>().FromInstance(level);
        container.Bind<ILevelViewProvider, GameFakes::FixedViews>().FromInstance(views);
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        // Declared before the container starts, so whatever it makes from then on finds the
        // signals in place.
        bus.DeclareSignal<BulletCollision>();
        bus.DeclareSignal<HitProcessed>();
        bus.DeclareSignal<SectorStruck>();
        Orvane::Levels::DeclareLevelSignals(bus);

        // As the game installer binds them.
        container.Bind<IBulletsColorProvider, BulletsColorProvider>().AsSingle();
        container.Bind<IFeatureProvider, FeatureProvider>().AsSingle();
        container.Bind<IHitResolver, HitResolver>().AsSingle();
        // Nothing here asks for the handler, so NonLazy is what gets it made.
        container.Bind<BulletsCollisionsHandler>().AsSingle().NonLazy();
        container.Start();
        // Tests need the concrete queue, and a cast to a reference throws if the binding yields
        // another type. The container keeps ownership of both objects; the World only points to
        // them.
        queue = &dynamic_cast<BulletsColorProvider&>(container.Resolve<IBulletsColorProvider>());
        resolver = &container.Resolve<IHitResolver>();
    }

    // A started disc facing the camera with its hit axis along world +Y, held by a fresh level view;
    // the previous one is destroyed.
    PieTarget& MakeLevel(const std::vector<Sector>& sectors, std::vector<std::string> ballColors = {}) {
        // Null before the first call. A target returned by an earlier call must not be used after
        // this.
        if (area) area->Destroy();
        auto& scene = test.Engine().Scenes().Persistent();
        area = &scene.CreateObject("Area");
        auto& view = area->AddComponent<LevelView>();
        view.BallColors = std::move(ballColors);
        auto& object = scene.CreateObject("Target");
        // Inactive while its components are added, filled and injected, so that it starts only
        // with its sectors and services in place.
        object.SetActive(false);
        object.SetParent(area);
        object.GetTransform().localPosition = {0.0f, 1.0f, 0.0f};
        // The turn about x comes first and carries local +Z to the parent's +Y; the half turn
        // about y leaves it there.
        object.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-90.0f, 180.0f, 0.0f)));
        auto& target = object.AddComponent<PieTarget>();
        target.minChartElementValue = 0.1f;
        for (auto& s : sectors) target.elements.push_back({s.value, s.color, nullptr, s.shifted});
        object.AddComponent<Platform::PieChartMesh>().overrideRadius = 1.0f;
        object.AddComponent<HitTargetAnimator>().InjectFrom(container);
        target.InjectFrom(container);
        object.SetActive(true);
        test.Step();
        view.HitTarget = &target;
        // The provider in the container is this member, so the new level is seen without binding
        // again. The queue keeps its old colours until its next Setup.
        views.view = &view;
        return target;
    }

    // The sector a ball arriving now strikes.
    static HitElement& Struck(HitTarget& target) {
        // The ray runs from the bottom chart point towards the top one. Its result is dereferenced
        // unchecked, so it has to meet a sector.
        return *target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
    }

    // Replaces the whole config: a call with only a number puts every switch back to its default.
    void SetLevel(int number, LevelConfig config = {}) { level.Set(number, std::move(config)); }

    Platform::SignalBus bus;
    Platform::DiContainer container;
    std::shared_ptr<PaletteSettings> palette;
    std::shared_ptr<DivisionSettings> division;
    std::shared_ptr<ColorsGenerationSettings> generation;
    std::shared_ptr<SplotterConfig> config;
    ScriptedDraws random;
    GameFakes::NoMainCamera camera;
    // Takes the container, which therefore has to be declared above it.
    GameFakes::CodeCopies copies{container, DetachSettings{2.0f, 3.0f, 3.0f, 10.0f, 20.0f}};
    ScriptedLevel level;
    GameFakes::FixedViews views;
    BulletsColorProvider* queue = nullptr;
    IHitResolver* resolver = nullptr;
    Platform::GameObject* area = nullptr;
    Testing::TestEngine test;  // its objects go before the services they use
};

}  // namespace HitsWorld
