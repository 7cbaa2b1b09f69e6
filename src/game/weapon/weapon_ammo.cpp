/*
 * Keeps the row of loaded balls and moves them from the firing point to the disc. WeaponAmmo holds
 * the order of the row and the Ready flag, while WeaponAmmoAnimator places, scales and slides the
 * balls and remembers those in flight. A shot clears Ready, passes the whole row to the animator
 * and only then drops the front ball. On arrival the ball either flies on or fires
 * BulletCollision, and Reload then adds a ball at the back and sets Ready again. Inject must run
 * on both components before any ball is loaded.
 */
#include "game/weapon/weapon_ammo.h"

#include <algorithm>
#include <stdexcept>

#include "game/signals.h"
#include "platform/log.h"

namespace Orvane::Splotter {

void WeaponAmmoAnimator::Inject(Platform::SignalBus& bus, ILevelViewProvider& views, Platform::TweenFactory& tweenFactory) {
    signalBus = &bus;
    levelViewProvider = &views;
    tweens = &tweenFactory;
}

glm::vec3 WeaponAmmoAnimator::SlotPosition(int slot) const {
    glm::vec3 origin = FiringPoint().Position();
    if (slot <= 0) return origin;
    const auto& s = animationSettings;
    // With the default spacing, slot 1 lies 0.75 to the left and slot 3 lies 0.75 + 0.5 * 2 =
    // 1.75. The direction is a fixed -X and ignores the firing point's rotation.
    return origin + glm::vec3(-1.0f, 0.0f, 0.0f) * (s.spaceToQueuedBullets + s.spaceBetweenBullets * float(slot - 1));
}

glm::vec3 WeaponAmmoAnimator::SlotScale(int slot) const {
    return slot <= 0 ? FiringPoint().localScale : glm::vec3(animationSettings.queuedBulletsScale);
}

// Finished tweens are dropped on each addition, so the list StopAnimations walks doesn't grow with
// every shot.
void WeaponAmmoAnimator::Track(Platform::TweenPtr tween) {
    std::erase_if(bulletsTweens, [](const Platform::TweenPtr& t) { return !t->IsActive(); });
    bulletsTweens.push_back(std::move(tween));
}

void WeaponAmmoAnimator::Initialize(const std::vector<BaseBullet*>& bullets, Callback callback) {
    // Also fixes the last slot that ShowNewBullet may use later, so it follows the size of this
    // load, not just the authored maximum.
    maxBullets = std::min(int(bullets.size()), MaxVisibleBullets);
    auto sequence = tweens->Sequence();
    sequence->SetLink(Owner());
    for (int i = 0; i < maxBullets; ++i) {
        auto& transform = bullets[i]->GetTransform();
        transform.SetPosition(SlotPosition(i));
        transform.localScale = glm::vec3(0.0f);
        bullets[i]->Owner().SetActive(true);
        // Appended steps run in turn: six balls at the default 0.2 seconds each take 1.2 seconds
        // before the callback.
        sequence->Append(tweens->Scale(transform, SlotScale(i), animationSettings.bulletQueueSpeed)
                             ->SetEase(animationSettings.firstBulletScalingEase));
    }
    // Calling an empty std::function throws, so one is never put in the sequence.
    if (callback) sequence->AppendCallback(std::move(callback));
    Track(sequence);
}

// Casts a ray from the chart's bottom point towards its top; a miss gives the midpoint of the two,
// so a shot has a destination even with no active element on the axis. The two points must differ,
// as a zero vector has no direction to normalize.
glm::vec3 WeaponAmmoAnimator::MovementPoint() const {
    auto* view = levelViewProvider ? levelViewProvider->Level() : nullptr;
    if (!view || !view->HitTarget) throw std::logic_error("The weapon fires with no target in the level");
    const auto& target = *view->HitTarget;
    glm::vec3 bottom = target.BottomChartPoint(), top = target.TopChartPoint();
    auto hit = target.Chart().RaycastToActiveElements(bottom, glm::normalize(top - bottom));
    return hit.hit ? hit.point : (bottom + top) * 0.5f;
}

void WeaponAmmoAnimator::Shoot(const std::vector<BaseBullet*>& bullets) {
    if (bullets.empty()) return;
    auto& front = *bullets.front();
    // Found before the flight is recorded: it throws when there is no target, and inFlight must
    // not then hold a ball that never left.
    glm::vec3 point = MovementPoint();
    inFlight.push_back({&front, front.MovementEnded().Subscribe([this](BaseBullet& bullet) { ProcessBulletCollision(bullet); })});
    front.MoveTo(point);
    SlideForward(bullets);
}

void WeaponAmmoAnimator::SendAway(const std::vector<BaseBullet*>& bullets, glm::vec3 away) {
    if (bullets.empty()) return;
    auto& front = *bullets.front();
    // One leg, already spent: on arrival ProcessBulletCollision despawns this ball without firing
    // BulletCollision.
    inFlight.push_back({&front, front.MovementEnded().Subscribe([this](BaseBullet& bullet) { ProcessBulletCollision(bullet); }), 1, true});
    front.MoveTo(away);
    SlideForward(bullets);
}

// Expects the row with the departing ball still at index 0, so the ball at index 1 moves to slot
// 0, index 2 to slot 1, and so on.
void WeaponAmmoAnimator::SlideForward(const std::vector<BaseBullet*>& bullets) {
    const auto& s = animationSettings;
    for (size_t i = 1; i < bullets.size(); ++i) {
        auto& bullet = *bullets[i];
        tweens->Kill(bullet.Owner(), true);
        int slot = int(i) - 1;
        auto& transform = bullet.GetTransform();
        Track(tweens->Move(transform, SlotPosition(slot), s.bulletQueueSpeed)->SetEase(s.movementEase));
        // Only the ball reaching the firing point changes size; the others go from one waiting
        // slot to another at the same scale.
        if (slot == 0)
            Track(tweens->Scale(transform, SlotScale(0), s.bulletQueueSpeed)->SetEase(s.firstBulletScalingEase));
    }
}

namespace {
// Closer than this to the new hit point, the ball is already there: the rounded corners between two
// sectors notch the rim, and chasing a notch would only let the disc turn on under the ball. A hole
// or a raised sector moves the point much farther.
constexpr float ArrivalTolerance = 0.15f;
// The first shot counts as leg 1 and each FlyOn adds one, so a ball is redirected three times at
// most and then strikes wherever it is.
constexpr int MaxLegs = 4;
}  // namespace

// Repeats the ray of MovementPoint against the disc as it stands now, but without the midpoint
// fallback. An empty result means the ball strikes here.
std::optional<glm::vec3> WeaponAmmoAnimator::FlyOnPoint(const BaseBullet& bullet, const Flight& flight) const {
    if (flight.legs >= MaxLegs) return std::nullopt;
    const auto& target = *levelViewProvider->Level()->HitTarget;
    glm::vec3 bottom = target.BottomChartPoint(), top = target.TopChartPoint();
    auto hit = target.Chart().RaycastToActiveElements(bottom, glm::normalize(top - bottom));
    if (!hit.hit) return std::nullopt;  // nothing left on the axis to fly to
    // A hit point 0.1 away counts as reached; one 0.5 away sends the ball on.
    if (glm::distance(hit.point, bullet.GetTransform().Position()) <= ArrivalTolerance) return std::nullopt;
    return hit.point;
}

void WeaponAmmoAnimator::ProcessBulletCollision(BaseBullet& bullet) {
    auto flight = std::find_if(inFlight.begin(), inFlight.end(), [&bullet](const Flight& f) { return f.bullet == &bullet; });
    if (flight != inFlight.end() && flight->spent) {
        // Nothing to strike up there: it just goes.
        inFlight.erase(flight);
        bullet.Despawn();
        return;
    }
    if (flight != inFlight.end()) {
        if (auto onward = FlyOnPoint(bullet, *flight)) {
            // The flight entry stays, so the same subscription handles the next arrival.
            ++flight->legs;
            bullet.FlyOn(*onward);
            return;
        }
    }
    // The rule book resolves the hit inside this fire, and the reload it causes happens there too.
    signalBus->Fire(BulletCollision{bullet.Color, bullet.Damage, bullet.GetTransform().Position()});
    bullet.PlayCollision();
    // Searched again by ball, because a handler of the signal may send another ball away, and that
    // push_back can invalidate the iterator found above.
    std::erase_if(inFlight, [&bullet](const Flight& entry) { return entry.bullet == &bullet; });
}

void WeaponAmmoAnimator::ShowNewBullet(BaseBullet& bullet, int slot) {
    // With six slots, slot 9 becomes 5. The inner max keeps the upper bound at 0 when nothing was
    // loaded, since std::clamp is undefined if the upper bound is below the lower.
    slot = std::clamp(slot, 0, std::max(maxBullets - 1, 0));
    tweens->Kill(bullet.Owner(), true);
    auto& transform = bullet.GetTransform();
    transform.SetPosition(SlotPosition(slot));
    bullet.Owner().SetActive(true);
    Track(tweens->Scale(transform, SlotScale(slot), animationSettings.bulletQueueSpeed)
              ->SetEase(animationSettings.lastBulletScalingEase));
}

void WeaponAmmoAnimator::StopAnimations() {
    // The list is moved out first, so nothing triggered by a Kill can change the list being
    // walked; the clear leaves the member surely empty after the move.
    auto running = std::move(bulletsTweens);
    bulletsTweens.clear();
    for (auto& tween : running) tween->Kill();
}

void WeaponAmmo::Inject(BulletsSpawner& spawner, IBulletsColorProvider& colors, Levels::ILevelProvider& levels) {
    bulletsSpawner = &spawner;
    bulletsColorProvider = &colors;
    levelProvider = &levels;
}

WeaponAmmoAnimator& WeaponAmmo::Animator() {
    // Looked up on first use and then kept; an authored animator takes precedence.
    if (!weaponAmmoAnimator) weaponAmmoAnimator = Owner().GetComponentInChildren<WeaponAmmoAnimator>(true);
    if (!weaponAmmoAnimator) throw std::logic_error("Weapon ammo " + Owner().Name() + " has no WeaponAmmoAnimator");
    return *weaponAmmoAnimator;
}

// Makes the ball at the firing point; Initialize or ShowNewBullet then moves it to its slot.
// Damage stays unset, rather than zero, when there is no level or no level config.
BaseBullet& WeaponAmmo::Spawn(const std::string& color) {
    auto& point = Animator().FiringPoint();
    std::optional<float> damage;
    if (levelProvider)
        if (const auto& level = levelProvider->CurrentLevel(); level && level->Config) damage = level->Config->BallDamage;
    return bulletsSpawner->CreateBullet({false, color, point.Position(), point.Rotation(), 0.0f, damage}, usedBulletsId);
}

void WeaponAmmo::ResetWeaponAmmo(int bulletsCount, Callback callback) {
    int count = std::min(Animator().MaxVisibleBullets, bulletsCount);
    if (count <= 0) {
        // Nothing to show or fire; the level start must not wait for a pop-in that never plays.
        Platform::Log::Error("<color=red>The weapon was loaded with no ball colours: nothing to fire in this level</color>");
        if (callback) callback();
        return;
    }
    for (const auto& color : bulletsColorProvider->GetColors(count)) bullets.push_back(&Spawn(color));
    Animator().Initialize(bullets, std::move(callback));
    // Set as soon as the pop-in starts, without waiting for it; the callback is what reports its
    // end.
    Ready = true;
}

void WeaponAmmo::Shoot() {
    if (!Ready || bullets.empty()) return;
    Ready = false;
    Animator().Shoot(bullets);
    // Erased after the animator call, which needs the front ball at index 0 both to send it and to
    // number the slots.
    bullets.erase(bullets.begin());
}

// Ignores Ready, so it also works while an earlier shot is still in flight. It reloads by itself
// because a ball sent away causes no collision to bring a reload.
bool WeaponAmmo::SpendFrontBall(glm::vec3 away) {
    if (bullets.empty()) return false;
    Ready = false;
    Animator().SendAway(bullets, away);
    bullets.erase(bullets.begin());
    Reload();
    return true;
}

void WeaponAmmo::Reload() {
    try {
        // The fired colour must be used up before the next one is requested.
        bulletsColorProvider->UseCurrentColor();
        auto color = bulletsColorProvider->GetNextColor();
        if (!color.empty()) {
            auto& bullet = Spawn(color);
            bullets.push_back(&bullet);
            Animator().ShowNewBullet(bullet, int(bullets.size()) - 1);
        }
        // Set even when no colour came back, so the balls still in the row can be fired until it
        // is empty. An exception above skips this, leaving Ready as it was: false after a shot.
        Ready = true;
    } catch (const std::exception& e) {
        Platform::Log::Error(e.what());
    }
}

// Halts the tweens only; the loaded balls and Ready are left as they are.
void WeaponAmmo::ClearAmmo() { Animator().StopAnimations(); }

}  // namespace Orvane::Splotter
