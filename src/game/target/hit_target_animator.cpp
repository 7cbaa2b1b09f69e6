#include "game/target/hit_target_animator.h"

#include <algorithm>

namespace Orvane::Splotter {

void HitTargetAnimator::Inject(HitTargetAnimationSettings& animationSettings, ErasedSectorsSpawner& spawner, Platform::TweenFactory& tweenFactory) {
    settings = &animationSettings;
    erasedSectorsSpawner = &spawner;
    tweens = &tweenFactory;
}

void HitTargetAnimator::Forget(std::vector<Platform::TweenPtr>& tweens, const Platform::TweenPtr& tween) {
    std::erase(tweens, tween);
}

void HitTargetAnimator::ResizeElement(Platform::ChartElement& element, float oldValue, float newValue, Callback callback) {
    auto* target = &element;
    auto tween = tweens->Value(oldValue, newValue, settings->elementResizingDuration, [target](float value) { target->value = value; });
    tween->SetLink(Owner());
    std::weak_ptr<Platform::Tween> self = tween;
    tween->OnComplete([target, callback = std::move(callback)] {
        if (callback) callback(*target);
    });
    tween->OnKill([this, self] {
        if (auto t = self.lock()) Forget(resizeTweens, t);
    });
    resizeTweens.push_back(tween);
}

void HitTargetAnimator::EraseElement(Platform::ChartElement& element, Callback callback) {
    erasedSectorsSpawner->EraseSector(element);
    if (element.primitive) element.primitive->SetActive(false);
    if (callback) callback(element);
}

void HitTargetAnimator::EraseElement(Platform::ChartElement& element, glm::vec3 explosionPoint, float explosionForce,
                                     float explosionRadius, Callback callback) {
    erasedSectorsSpawner->EraseSector(element, explosionPoint, explosionForce, explosionRadius);
    if (element.primitive) element.primitive->SetActive(false);
    if (callback) callback(element);
}

void HitTargetAnimator::PushElement(Platform::ChartElement& element, Callback callback) {
    auto* target = &element;
    auto tween = tweens->Scale(element.primitive->GetTransform(), glm::vec3(1.0f), settings->elementPushDuration);
    tween->SetEase(settings->elementPushEase);
    std::weak_ptr<Platform::Tween> self = tween;
    tween->OnComplete([target, callback = std::move(callback)] {
        if (callback) callback(*target);
    });
    tween->OnKill([this, self] {
        if (auto t = self.lock()) Forget(pushTweens, t);
    });
    pushTweens.push_back(tween);
}

void HitTargetAnimator::FillElement(Platform::ChartElement& element, Callback onEnd) {
    auto* target = &element;
    auto tween = tweens->Value(0.0f, 1.0f, settings->fillDuration, [target](float amount) { target->fillAmount = amount; });
    tween->SetLink(Owner());
    std::weak_ptr<Platform::Tween> self = tween;
    tween->OnKill([this, self, target, onEnd = std::move(onEnd)] {
        auto t = self.lock();
        if (auto it = fillTweens.find(target); it != fillTweens.end() && it->second == t) fillTweens.erase(it);
        if (onEnd) onEnd(*target);
    });
    fillTweens[target] = tween;
}

void HitTargetAnimator::ResetFill(Platform::ChartElement& element) {
    auto it = fillTweens.find(&element);
    if (it == fillTweens.end()) return;
    auto tween = it->second;
    fillTweens.erase(it);
    tween->Kill();
}

void HitTargetAnimator::FlashElement(Platform::ChartElement& element) {
    auto* target = &element;
    if (auto it = flashTweens.find(target); it != flashTweens.end()) {
        auto running = it->second;
        flashTweens.erase(it);
        running->Kill();
    }
    auto tween = tweens->Value(FlashStrength, 0.0f, FlashDuration, [target](float lift) { target->highlight = lift; });
    tween->SetLink(Owner());
    std::weak_ptr<Platform::Tween> self = tween;
    // However it ends, the sector is drawn in its own colours again.
    tween->OnKill([this, self, target] {
        target->highlight = 0.0f;
        if (auto it = flashTweens.find(target); it != flashTweens.end() && it->second == self.lock()) flashTweens.erase(it);
    });
    target->highlight = FlashStrength;
    flashTweens[target] = tween;
}

void HitTargetAnimator::Clear() {
    // Killing runs the kill actions, which edit the lists: work on copies.
    for (auto& tween : std::vector(resizeTweens)) tween->Kill();
    for (auto& tween : std::vector(pushTweens)) tween->Kill();
    resizeTweens.clear();
    pushTweens.clear();
    if (erasedSectorsSpawner) erasedSectorsSpawner->Clear();
}

}  // namespace Orvane::Splotter
