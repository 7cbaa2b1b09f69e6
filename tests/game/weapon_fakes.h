#pragma once
// Test stand-ins around the weapon: balls made in code instead of from a template, a ball-colour
// queue that hands out a fixed list of colours and counts what it was asked, and a player whose
// saved weapon is the shipped one.

#include <deque>
#include <string>
#include <vector>

#include "game/hits/bullets_colors.h"
#include "game_fakes.h"
#include "game/level_view/level_view.h"
#include "game/weapon/bullets.h"
#include "game/weapon/player_data.h"
#include "game/pools/game_objects_factory.h"
#include "game/splotter.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace WeaponFakes {

using namespace Orvane::Splotter;

// The shipped pools of a level (balls, bursts, erased copies, colour indicators), each filled from
// its settings asset through the container's object factory.
inline void BindShippedPools(Platform::DiContainer& container) {
    container.Bind<BulletPoolsSettings>().FromResourceSettings();
    container.Bind<EffectsPoolsSettings>().FromResourceSettings();
    container.Bind<ErasedSectorsPoolsSettings>().FromResourceSettings();
    container.Bind<BulletsIndicatorsPoolsSettings>().FromResourceSettings();
    container.Bind<GameObjectsFactory>().AsSingle();
    container.Bind<IFactory<BulletId, BaseBullet>, BulletsFactory>().AsSingle();
    container.Bind<BulletsPool>().AsSingle();
    container.Bind<BulletsSpawner>().AsSingle();
    container.Bind<IFactory<EffectId, BaseEffect>, EffectsFactory>().AsSingle();
    container.Bind<EffectsPool>().AsSingle();
    container.Bind<EffectsSpawner>().AsSingle();
    container.Bind<IFactory<ErasedSectorId, ErasedSector>, ErasedSectorsFactory>().AsSingle();
    container.Bind<ErasedSectorsPool>().AsSingle();
    container.Bind<ErasedSectorsSpawner>().AsSingle();
    container.Bind<IFactory<BulletIndicatorId, BulletIndicator>, BulletsIndicatorsFactory>().AsSingle();
    container.Bind<BulletsIndicatorsPool>().AsSingle();
    container.Bind<BulletsIndicatorsSpawner>().AsSingle();
    // What the balls' and indicators' colour-blind symbols use.
    container.Bind<SymbolKit>().AsSingle();
    if (!container.HasBinding<IColourBlindMode>()) container.Bind<IColourBlindMode, GameFakes::ModeSwitch>().AsSingle();
}

class SavedWeapon final : public IPlayerData {
public:
    const std::string& WeaponId() const override { return id; }
    void SavePlayerWeaponId(const std::string& weaponId) override { id = weaponId; }
    std::string id = "BallsWeapon";
};

// Balls like the shipped template: the root carries the ball, a child "Model" the sphere.
class CodeBalls final : public IFactory<BulletId, BaseBullet> {
public:
    explicit CodeBalls(Platform::DiContainer& container) : container(container) {}
    BaseBullet& Create(const BulletId& id) override {
        auto& object = Platform::Engine::Current().Scenes().Persistent().CreateObject("Ball" + std::to_string(++made));
        // The ball is put together while inactive and is returned that way, so whoever asked for
        // it has to switch it on.
        object.SetActive(false);
        auto& model = object.CreateChild("Model");
        model.GetTransform().localScale = glm::vec3(0.8f);
        model.AddComponent<Platform::MeshRenderer>();
        auto& ball = object.AddComponent<BallBullet>();
        ball.bulletId = id;
        ball.movementSpeed = speed;
        ball.Damage = 1.0f;
        auto& view = object.AddComponent<BulletView>();
        // View and animator share the child, so squashing the model leaves the scale of the root
        // untouched.
        view.model = &model;
        auto& animator = object.AddComponent<BallBulletAnimator>();
        animator.model = &model;
        animator.animationSettingsIn = {glm::vec3(0.8f), 0.05f, Platform::Ease::Linear};
        animator.animationSettingsOut = {glm::vec3(1.0f, 0.4f, 1.0f), 0.1f, Platform::Ease::Linear};
        // Injection follows the last AddComponent, because a component added later would miss it.
        Platform::InjectGameObject(container, object);
        return ball;
    }
    Platform::DiContainer& container;
    float speed = 30.0f;
    int made = 0;
};

class ScriptedColors final : public IBulletsColorProvider {
public:
    std::vector<std::string> ActiveColors() const override { return {active.begin(), active.end()}; }
    std::vector<std::string> WaitingColors() const override { return {}; }
    int WaitingCount() const override { return static_cast<int>(waiting.size()); }
    void Setup() override { ++setups; }
    std::vector<std::string> GetColors(int count) override {
        if (count > int(waiting.size())) throw std::out_of_range("more colours asked than are waiting");
        std::vector<std::string> out(waiting.begin(), waiting.begin() + count);
        waiting.erase(waiting.begin(), waiting.begin() + count);
        active.insert(active.end(), out.begin(), out.end());
        return out;
    }
    std::string GetNextColor() override {
        if (waiting.empty()) return "";
        auto next = waiting.front();
        waiting.pop_front();
        active.push_back(next);
        return next;
    }
    void UseCurrentColor() override {
        ++used;
        if (failUse) throw std::runtime_error("the colour queue broke");
        if (!active.empty()) active.pop_front();
    }
    std::string GetActiveColor() const override { return active.empty() ? "white" : active.front(); }

    std::deque<std::string> waiting;
    std::deque<std::string> active;
    int setups = 0;
    int used = 0;
    bool failUse = false;
};

// The level being played, with a config a test may change (its ball damage, say).
class PlayedLevel final : public Orvane::Levels::ILevelProvider {
public:
    PlayedLevel() : config(std::make_shared<Orvane::Levels::LevelConfig>()), level(Orvane::Levels::Level{1, config}) {}
    int CurrentLevelNumber() const override { return 1; }
    const std::optional<Orvane::Levels::Level>& CurrentLevel() const override { return level; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    Orvane::Levels::Level GetLevelByNumber(int) override { return *level; }

    std::shared_ptr<Orvane::Levels::LevelConfig> config;
    std::optional<Orvane::Levels::Level> level;
};

}  // namespace WeaponFakes
