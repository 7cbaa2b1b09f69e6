/*
 * Animates single chart elements and reports back through the caller's callback. Resizes and
 * pushes make a new tween per call and list it until its kill action takes it out, so a list that
 * is not empty means work under way. Fill sweeps reuse tweens kept in slots, and a flash is found
 * by its element so that a new hit can replace it. Erasing uses no tween: its callback runs before
 * the call returns.
 */
#include "game/target/hit_target_animator.h"

#include <algorithm>
#include <utility>

namespace Orvane::Splotter {

void HitTargetAnimator::Inject(HitTargetAnimationSettings& animationSettings, ErasedSectorsSpawner& spawner, Platform::TweenFactory& tweenFactory) {
    settings = &animationSettings;
    erasedSectorsSpawner = &spawner;
    tweens = &tweenFactory;
}

// The kill actions pass a pointer they locked themselves, not a reference into the list, which the
// erase could move while still comparing with it.
void HitTargetAnimator::Forget(std::vector<Platform::TweenPtr>& tweens, const Platform::TweenPtr& tween) {
    std::erase(tweens, tween);
}

void HitTargetAnimator::ResizeElement(Platform::ChartElement& element, float oldValue, float newValue, Callback callback) {
    auto* target = &element;
    auto tween = tweens->Value(oldValue, newValue, settings->elementResizingDuration, [target](float value) { target->value = value; });
    tween->SetLink(Owner());
    // The kill action is kept with the tween, so a shared pointer in it would form a cycle and
    // keep the tween alive.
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

// The element's old sweep is ended first, so its callback runs before the new one takes a slot.
// With two slots, both busy, the search yields index 2, and reserving three makes exactly that
// slot.
void HitTargetAnimator::FillElement(Platform::ChartElement& element, Callback onEnd) {
    ResetFill(element);
    auto free = std::find_if(fills.begin(), fills.end(), [](const FillSlot& s) { return !s.element; });
    const size_t slot = size_t(free - fills.begin());
    if (free == fills.end()) ReserveFills(fills.size() + 1);
    // Taken only after the reserve, which may move the slots; for the same reason the kill action
    // holds the index, not an address.
    auto& fill = fills[slot];
    fill.element = &element;
    fill.onEnd = std::move(onEnd);
    fill.tween->Restart()->OnKill([this, slot] { EndFill(slot); });
}

void HitTargetAnimator::ReserveFills(size_t sweeps) {
    fills.reserve(sweeps);
    while (fills.size() < sweeps) {
        const size_t slot = fills.size();
        // The setter reads the slot's element, so the one tween serves every element the slot fills;
        // made and ended at once, it waits for its first restart.
        auto tween = tweens->Value(0.0f, 1.0f, settings->fillDuration, [this, slot](float amount) {
            if (auto* element = fills[slot].element) element->fillAmount = amount;
        });
        tween->SetLink(Owner());
        // No kill action is attached yet, so this does not reach EndFill for a slot the list does
        // not hold.
        tween->Kill();
        fills.push_back({nullptr, std::move(tween), nullptr});
    }
}

void HitTargetAnimator::EndFill(size_t slot) {
    auto& fill = fills[slot];
    // The slot is freed before the callback runs, and the reference is not used after it, since a
    // sweep started there may grow the list.
    auto* element = std::exchange(fill.element, nullptr);
    auto onEnd = std::move(fill.onEnd);  // it may start the next sweep in this very slot
    fill.onEnd = nullptr;
    if (onEnd && element) onEnd(*element);
}

// The kill leads to EndFill, so the sweep's callback runs here too; without a running sweep
// nothing happens.
void HitTargetAnimator::ResetFill(Platform::ChartElement& element) {
    if (auto* fill = RunningFill(element)) fill->tween->Kill();
}

HitTargetAnimator::FillSlot* HitTargetAnimator::RunningFill(const Platform::ChartElement& element) {
    auto it = std::find_if(fills.begin(), fills.end(), [&](const FillSlot& s) { return s.element == &element; });
    return it == fills.end() ? nullptr : &*it;
}

const HitTargetAnimator::FillSlot* HitTargetAnimator::RunningFill(const Platform::ChartElement& element) const {
    return const_cast<HitTargetAnimator*>(this)->RunningFill(element);
}

void HitTargetAnimator::FlashElement(Platform::ChartElement& element) {
    auto* target = &element;
    if (auto it = flashTweens.find(target); it != flashTweens.end()) {
        // The copy keeps the old tween alive past the erase; with the entry gone, its kill action
        // finds nothing to remove.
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
    // Set after the old flash's kill action has zeroed it, so a repeated hit starts at 0.45 again.
    target->highlight = FlashStrength;
    flashTweens[target] = tween;
}

void HitTargetAnimator::Clear() {
    // Killing runs the kill actions, which edit the lists: work on copies.
    for (auto& tween : std::vector(resizeTweens)) tween->Kill();
    for (auto& tween : std::vector(pushTweens)) tween->Kill();
    resizeTweens.clear();
    pushTweens.clear();
    // OnDestroy calls this too, possibly before Inject has set the spawner.
    if (erasedSectorsSpawner) erasedSectorsSpawner->Clear();
}

}  // namespace Orvane::Splotter
