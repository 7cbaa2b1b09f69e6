#pragma once
// The weapon's ammunition: the balls loaded from the ball-colour queue, front first, and the row
// they wait in. Slot 0 is the firing point (with its scale); slot k >= 1 lies to its left, at
// spaceToQueuedBullets + spaceBetweenBullets * (k - 1), with the waiting scale. A shot sends the
// front ball to the disc and slides the others one slot forward; each change of the disc loads the
// next colour at the back and makes the weapon ready again. A ball strikes what it touches: if the
// disc turned a hole (or a raised sector) under it in flight, it flies on to the new hit point first.

#include <functional>
#include <optional>
#include <vector>

#include "core/core.h"
#include "game/hits/bullets_colors.h"
#include "game/level_view/level_view.h"
#include "game/weapon/bullets.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Orvane::Splotter {

struct BulletsQueueAnimationSettings {
    float bulletQueueSpeed = 0.2f;  // seconds of every queue move and scale, despite the name
    float queuedBulletsScale = 0.35f;
    Platform::Ease movementEase = Platform::Ease::OutQuad;
    Platform::Ease firstBulletScalingEase = Platform::Ease::OutBack;
    Platform::Ease lastBulletScalingEase = Platform::Ease::OutBack;
    float spaceToQueuedBullets = 0.75f;
    float spaceBetweenBullets = 0.5f;
};
CORVID_CONFIG_JSON(BulletsQueueAnimationSettings, bulletQueueSpeed, queuedBulletsScale, movementEase, firstBulletScalingEase,
                   lastBulletScalingEase, spaceToQueuedBullets, spaceBetweenBullets)

class WeaponAmmoAnimator final : public Platform::Component, public Platform::InjectedByMethod<WeaponAmmoAnimator> {
public:
    using Callback = std::function<void()>;

    BulletsQueueAnimationSettings animationSettings;  // authored
    int MaxVisibleBullets = 6;                         // authored
    Platform::GameObject* BulletsPoint = nullptr;      // authored: firing position and front-ball scale

    void Inject(Platform::SignalBus& bus, ILevelViewProvider& views, Platform::TweenFactory& tweens);

    // Shows the first balls in their slots, popping in one after another; `callback` at the end.
    void Initialize(const std::vector<BaseBullet*>& bullets, Callback callback);
    // Sends bullets[0] to the disc and slides the others forward a slot.
    void Shoot(const std::vector<BaseBullet*>& bullets);
    // Sends bullets[0] to `away` with no collision (it goes back to its pool there) and slides the
    // others forward a slot.
    void SendAway(const std::vector<BaseBullet*>& bullets, glm::vec3 away);
    // A ball loaded after a hit pops in at `slot` (its place in the row, at most the last slot).
    void ShowNewBullet(BaseBullet& bullet, int slot);
    // Every running queue tween stops where it is.
    void StopAnimations();

    void SlideForward(const std::vector<BaseBullet*>& bullets);
    glm::vec3 SlotPosition(int slot) const;
    glm::vec3 SlotScale(int slot) const;
    int MaxBullets() const { return maxBullets; }
    Platform::Transform& FiringPoint() const { return BulletsPoint ? BulletsPoint->GetTransform() : GetTransform(); }

private:
    struct Flight {
        BaseBullet* bullet;
        Platform::Connection arrival;
        int legs = 1;        // a ball that finds the disc moved on flies on, a few times at most
        bool spent = false;  // sent away once the disc was gone: it strikes nothing
    };

    void ProcessBulletCollision(BaseBullet& bullet);
    glm::vec3 MovementPoint() const;  // where the hit axis meets the disc, else its centre
    // Where the hit axis meets the disc now, if that is not where the ball is and it may fly on.
    std::optional<glm::vec3> FlyOnPoint(const BaseBullet& bullet, const Flight& flight) const;
    void Track(Platform::TweenPtr tween);

    Platform::SignalBus* signalBus = nullptr;
    ILevelViewProvider* levelViewProvider = nullptr;
    std::vector<Platform::TweenPtr> bulletsTweens;
    Platform::TweenFactory* tweens = nullptr;
    std::vector<Flight> inFlight;  // collision handlers, one per ball
    int maxBullets = 0;
};

class WeaponAmmo final : public Platform::Component, public Platform::InjectedByMethod<WeaponAmmo> {
public:
    using Callback = std::function<void()>;

    BulletId usedBulletsId;                          // authored
    WeaponAmmoAnimator* weaponAmmoAnimator = nullptr;  // on the same object unless authored

    void Inject(BulletsSpawner& spawner, IBulletsColorProvider& colors, Levels::ILevelProvider& levels);

    // Loads min(MaxVisibleBullets, bulletsCount) colours and shows them; ready once loaded. An empty
    // load has nothing to show or fire: it calls back at once, logs the fault and stays not ready.
    void ResetWeaponAmmo(int bulletsCount, Callback callback);
    // Fires the front ball, when ready.
    void Shoot();
    // When the disc is gone: the front ball leaves for `away` at once and counts as fired; the
    // reload follows at once. False when no ball is loaded.
    bool SpendFrontBall(glm::vec3 away);
    // After the disc changed: the fired colour is used up, the next one (if any) appears at the back.
    void Reload();
    void ClearAmmo();

    bool Ready = false;
    const std::vector<BaseBullet*>& Bullets() const { return bullets; }

private:
    BaseBullet& Spawn(const std::string& color);
    WeaponAmmoAnimator& Animator();

    BulletsSpawner* bulletsSpawner = nullptr;
    IBulletsColorProvider* bulletsColorProvider = nullptr;
    Levels::ILevelProvider* levelProvider = nullptr;
    std::vector<BaseBullet*> bullets;  // loaded, front first
};

}  // namespace Orvane::Splotter
