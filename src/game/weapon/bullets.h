#pragma once
// The balls: pooled objects that show a palette colour, fly to the disc at a fixed speed, announce
// their arrival, squash, leave a burst of their colour and go back to their pool. Their pool,
// factory and the spawner that remembers what it handed out during a level.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/pools/effects.h"
#include "game/pools/game_objects_factory.h"
#include "game/pools/pool_kinds.h"
#include "game/settings/palette_settings.h"
#include "platform/di.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/util.h"

namespace Orvane::Splotter {

// One scale tween of a ball's model.
struct AnimationSettings {
    glm::vec3 Scale{1.0f};
    float Duration = 0.0f;  // seconds
    Platform::Ease Ease = Platform::Ease::Linear;
};

class BaseBulletAnimator : public Platform::Component {
public:
    using Callback = std::function<void()>;
    virtual void ResetAnimator() = 0;  // stops its tweens, the model back to its first scale
    virtual void PlayMovementStartAnimation(Callback callback) = 0;
    virtual void PlayCollisionAnimation(Callback callback) = 0;
};

// Scales the model (a child carrying the mesh, so the ball's own scale stays the queue's).
class BallBulletAnimator final : public BaseBulletAnimator, public Platform::InjectedByMethod<BallBulletAnimator> {
public:
    void Inject(Platform::TweenFactory& tweens) { tweenFactory = &tweens; }

    Platform::GameObject* model = nullptr;  // authored
    AnimationSettings animationSettingsIn;   // authored: at launch
    AnimationSettings animationSettingsOut;  // authored: the squash on arrival

    void ResetAnimator() override;
    void PlayMovementStartAnimation(Callback callback) override;
    void PlayCollisionAnimation(Callback callback) override;

protected:
    void OnEnable() override;  // the first time: remembers the model's authored scale

private:
    void Play(const AnimationSettings& settings, Callback callback);
    Platform::Transform& Model() const { return model ? model->GetTransform() : GetTransform(); }

    std::optional<glm::vec3> initialScale;
    std::vector<Platform::TweenPtr> tweens;
    Platform::TweenFactory* tweenFactory = nullptr;
};

// The ball's look: the palette entry's ball material, its colour in the renderer's "_BaseColor".
class BulletView final : public Platform::Component, public Platform::InjectedByMethod<BulletView> {
public:
    Platform::GameObject* model = nullptr;             // authored: the object with the renderer
    Platform::MeshRenderer* meshRenderer = nullptr;    // found on the model when not authored

    void Inject(IPaletteProvider& palette) { paletteProvider = &palette; }
    void UpdateView(const std::string& colorId);

private:
    IPaletteProvider* paletteProvider = nullptr;
    std::optional<Platform::MaterialPropertyBlock> block;  // made on first use
};

class BulletsPool;

class BaseBullet : public CustomPoolable<BulletReinitializingInfo>, public virtual Platform::IInjectable {
public:
    BulletId bulletId;            // authored: the pool it goes back to
    float movementSpeed = 10.0f;  // authored: world units per second
    EffectId effectId;            // authored: the burst left on arrival
    float Damage = 1.0f;          // authored, or the level's for this spawn: handed to hit resolution
    std::string Color;            // colour id, set on every spawn

    Platform::Sink<BaseBullet&> MovementEnded() { return movementEnded; }  // arrived at the point given to MoveTo

    void InjectFrom(Platform::DiContainer& container) override;
    // Hidden or shown at the info's pose and uniform scale, in the info's colour.
    void Reinitialize(const BulletReinitializingInfo& info) override;
    // Once: hidden and given back to the pool.
    void Despawn() override;

    // Flies to `point` in a straight line at movementSpeed; MovementEnded on arrival.
    void MoveTo(glm::vec3 point);
    // Goes on from where it is to `point` at the same speed, with no new launch; MovementEnded again.
    void FlyOn(glm::vec3 point);
    // The squash, then the burst at the ball's position, then back to the pool.
    void PlayCollision();

    bool IsDespawned() const { return despawned; }
    bool IsMoving() const { return bulletMovementTween && bulletMovementTween->IsActive(); }

private:
    void FindParts();
    void StopMovement();
    void Fly(glm::vec3 point);

    EffectsSpawner* effectsSpawner = nullptr;
    BulletsPool* bulletsPool = nullptr;
    Platform::TweenFactory* tweenFactory = nullptr;
    BulletView* bulletView = nullptr;
    BaseBulletAnimator* animator = nullptr;
    bool despawned = true;
    std::optional<float> authoredDamage;  // Damage as the template gave it, kept from the first spawn
    std::shared_ptr<Platform::ValueTween<glm::vec3>> bulletMovementTween;
    float bulletMovementSpeed = 0.0f;  // the speed it was made with
    Platform::Event<BaseBullet&> movementEnded;
};

class BallBullet final : public BaseBullet {};

class BulletsPool final : public UniversalPool<BulletId, BaseBullet, BulletReinitializingInfo, BulletPoolsSettings> {
public:
    using UniversalPool::UniversalPool;
};

class BulletsFactory final : public IFactory<BulletId, BaseBullet> {
public:
    BulletsFactory(GameObjectsFactory& objects, BulletPoolsSettings& settings) : objects(objects), settings(settings) {}
    BaseBullet& Create(const BulletId& id) override;

private:
    GameObjectsFactory& objects;
    BulletPoolsSettings& settings;
};

// The balls handed out during a level, each once however often reused; Clear() returns them all.
class BulletsSpawner final : public PoolSpawner<BulletsPool, BulletId, BaseBullet, BulletReinitializingInfo> {
public:
    using PoolSpawner::PoolSpawner;
    BaseBullet& CreateBullet(const BulletReinitializingInfo& info, const BulletId& bulletId) { return Create(bulletId, info); }
};

// {"Scale": [x, y, z] or a number, "Duration": seconds, "Ease": "OutBack"}; missing members keep their defaults.
void from_json(const nlohmann::json& j, AnimationSettings& settings);

}  // namespace Orvane::Splotter
