/*
 * Carries a ball through its life: the factory builds it from a template, Reinitialize readies it
 * for a spawn and MoveTo flies it until MovementEnded is raised. The listener can then send it
 * further with FlyOn or finish it with PlayCollision, which ends in Despawn. Because balls are
 * reused, each spawn first undoes what the last one left: running tweens, a scaled model, another
 * damage.
 */
#include "game/weapon/bullets.h"

#include <stdexcept>

#include "game/accessibility/colour_symbols.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

void from_json(const nlohmann::json& j, AnimationSettings& settings) {
    if (const auto* scale = AssetJson::PresentMember(j, "Scale")) {
        // A plain number scales all axes alike: 1.2 becomes (1.2, 1.2, 1.2).
        if (scale->is_number()) settings.Scale = glm::vec3(scale->get<float>());
        else Platform::ReadField(*scale, settings.Scale);
    }
    Corvid::Configs::ReadMember(j, "Duration", settings.Duration);
    Corvid::Configs::ReadMember(j, "Ease", settings.Ease);
}

void BallBulletAnimator::OnEnable() {
    // Taken at the first enabling only; a reused ball is enabled again, and a scale changed by an
    // animation must not become the one ResetAnimator restores.
    if (!initialScale) initialScale = Model().localScale;
}

void BallBulletAnimator::ResetAnimator() {
    // The loop walks a local list, so whatever a kill sets off finds `tweens` already empty.
    auto running = std::move(tweens);
    tweens.clear();
    for (auto& tween : running) tween->Kill();
    if (initialScale) Model().localScale = *initialScale;
}

void BallBulletAnimator::Play(const AnimationSettings& settings, Callback callback) {
    auto tween = tweenFactory->Scale(Model(), settings.Scale, settings.Duration)->SetEase(settings.Ease);
    tween->SetLink(Owner());
    if (callback) tween->OnComplete(std::move(callback));
    // Finished tweens are dropped at the next play, so the list does not grow with every
    // animation.
    std::erase_if(tweens, [](const Platform::TweenPtr& t) { return !t->IsActive(); });
    tweens.push_back(std::move(tween));
}

void BallBulletAnimator::PlayMovementStartAnimation(Callback callback) { Play(animationSettingsIn, std::move(callback)); }

void BallBulletAnimator::PlayCollisionAnimation(Callback callback) { Play(animationSettingsOut, std::move(callback)); }

void BulletView::UpdateView(const std::string& colorId) {
    if (!meshRenderer) {
        auto& holder = model ? *model : Owner();
        meshRenderer = holder.GetComponentInChildren<Platform::MeshRenderer>(true);
        if (!meshRenderer) throw std::logic_error("Ball view " + Owner().Name() + " has no MeshRenderer");
    }
    const auto& palette = paletteProvider->GetPalette(colorId);
    meshRenderer->sharedMaterial = paletteProvider->GetBulletMaterial(palette);
    if (!block) block.emplace();
    // The colour goes into this renderer's own block, not into the shared material, which other
    // balls may be using.
    block->SetColor(Platform::BaseColorProperty, palette.color);
    meshRenderer->SetPropertyBlock(*block);
    if (auto* symbol = Owner().GetComponent<ColourSymbol>()) symbol->Show(colorId);
}

void BaseBullet::InjectFrom(Platform::DiContainer& container) {
    effectsSpawner = &container.Resolve<EffectsSpawner>();
    bulletsPool = &container.Resolve<BulletsPool>();
    tweenFactory = &container.Resolve<Platform::TweenFactory>();
}

void BaseBullet::FindParts() {
    if (!bulletView) bulletView = Owner().GetComponentInChildren<BulletView>(true);
    if (!animator) animator = Owner().GetComponentInChildren<BaseBulletAnimator>(true);
    if (!bulletView || !animator) throw std::logic_error("Ball " + Owner().Name() + " needs a BulletView and a ball animator");
}

void BaseBullet::Reinitialize(const BulletReinitializingInfo& info) {
    FindParts();
    tweenFactory->Kill(Owner());  // nothing of its last life (a flight, a slide) moves it on
    // Comes before the scale is set below: with no authored model the animator works on the ball's
    // own transform, and a later reset would overwrite the info's scale.
    animator->ResetAnimator();
    despawned = false;
    Owner().SetActive(info.IsActive);
    Color = info.Color;
    // Kept once, before the first overwrite. With 1 authored and 3 given by a level, the ball
    // carries 3, and its next spawn without a value goes back to 1.
    if (!authoredDamage) authoredDamage = Damage;
    Damage = info.Damage.value_or(*authoredDamage);  // a pooled ball does not carry the last level's damage on
    auto& transform = GetTransform();
    transform.SetPosition(info.Position);
    transform.SetRotation(info.Rotation);
    transform.localScale = glm::vec3(info.Scale);
    bulletView->UpdateView(Color);
}

void BaseBullet::StopMovement() {
    if (bulletMovementTween) bulletMovementTween->Kill();
}

// One move for all the ball's lives, restarted towards each new point; made anew only when the
// authored speed has changed since.
void BaseBullet::Fly(glm::vec3 point) {
    if (bulletMovementTween && bulletMovementSpeed == movementSpeed) {
        bulletMovementTween->SetEndValue(point)->Restart();
    } else {
        bulletMovementTween = tweenFactory->MoveAtSpeed(GetTransform(), point, movementSpeed);
        bulletMovementTween->SetEase(Platform::Ease::Linear);
        bulletMovementSpeed = movementSpeed;
    }
    // Set after both branches, so a reused tween and a new one report the arrival alike.
    bulletMovementTween->OnComplete([this] { movementEnded.Invoke(*this); });
}

void BaseBullet::MoveTo(glm::vec3 point) {
    FindParts();
    animator->PlayMovementStartAnimation({});
    StopMovement();
    Fly(point);
}

void BaseBullet::FlyOn(glm::vec3 point) {
    StopMovement();
    Fly(point);
}

void BaseBullet::PlayCollision() {
    FindParts();
    StopMovement();
    // Runs when the squash is over. The burst comes first because it needs this life's colour and
    // position; after Despawn the ball belongs to the pool and may be given new ones.
    animator->PlayCollisionAnimation([this] {
        effectsSpawner->Create(effectId, {Color, GetTransform().Position()}).Play();
        Owner().SetActive(false);
        StopMovement();
        Despawn();
    });
}

void BaseBullet::Despawn() {
    // A ball put into its pool twice could be handed out to two users at once. The flag starts
    // true and only Reinitialize clears it, so a ball not yet spawned is not returned either.
    if (despawned) return;
    despawned = true;
    // A ball returned mid-flight must not arrive afterwards and report a hit on a level that is gone.
    tweenFactory->Kill(Owner());
    Owner().SetActive(false);
    if (bulletsPool) bulletsPool->Despawn(bulletId, *this);
}

BaseBullet& BulletsFactory::Create(const BulletId& id) {
    const auto& path = settings.GetTemplate(id);
    auto& object = objects.Create(path);
    auto* bullet = object.GetComponentInChildren<BaseBullet>(true);
    if (!bullet) throw std::invalid_argument("Ball template " + path + " has no ball component");
    return *bullet;
}

}  // namespace Orvane::Splotter
