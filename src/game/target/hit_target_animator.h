#pragma once
// The target's animations of single sectors: resizing, pushing a raised sector back, the fill sweep,
// and erasing (a loose copy falls off while the sector is hidden). A callback gets the chart element
// it was started for. Every animation writes only its own chart element.

#include <functional>
#include <map>
#include <vector>

#include "game/erased/erased_sectors.h"
#include "game/settings/gameplay_settings.h"
#include "platform/di.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace Orvane::Splotter {

// Seconds a struck sector stays brightened, and how bright it starts.
inline constexpr float FlashDuration = 0.15f;
inline constexpr float FlashStrength = 0.45f;

class HitTargetAnimator final : public Platform::Component, public Platform::InjectedByMethod<HitTargetAnimator> {
public:
    using Callback = std::function<void(Platform::ChartElement&)>;

    void Inject(HitTargetAnimationSettings& settings, ErasedSectorsSpawner& spawner, Platform::TweenFactory& tweens);

    // The element's value from `oldValue` to `newValue` over the resizing duration.
    void ResizeElement(Platform::ChartElement& element, float oldValue, float newValue, Callback callback);
    // A copy detaches with its own settings; the element's object is hidden.
    void EraseElement(Platform::ChartElement& element, Callback callback);
    // The same, with the copy flung by the given explosion.
    void EraseElement(Platform::ChartElement& element, glm::vec3 explosionPoint, float explosionForce,
                      float explosionRadius, Callback callback);
    // The element's object back to scale 1 over the push duration with the push ease.
    void PushElement(Platform::ChartElement& element, Callback callback);
    // The fill amount from 0 to 1 over the fill duration; `onEnd` runs however the sweep ends.
    void FillElement(Platform::ChartElement& element, Callback onEnd);
    // Stops the element's running sweep, which ends it at once.
    void ResetFill(Platform::ChartElement& element);
    // Room for `sweeps` sweeps at once, made now (when sectors are added) rather than when a push ends.
    void ReserveFills(size_t sweeps);
    // A short brightening of the element, restarted by every hit.
    void FlashElement(Platform::ChartElement& element);
    // Stops every resize and push and gives back every copy; running sweeps go on.
    void Clear();

    const HitTargetAnimationSettings& HitTargetSettings() const { return *settings; }
    bool IsPushing() const { return !pushTweens.empty(); }
    bool IsResizing() const { return !resizeTweens.empty(); }  // a sector shrinking, or a division's pieces growing
    bool IsFilling(const Platform::ChartElement& element) const { return RunningFill(element) != nullptr; }

protected:
    void OnDestroy() override { Clear(); }

private:
    // One sweep's tween, kept and restarted by the next sweep that finds it free: a slot serves any
    // element, so there are as many as sweeps ever ran at once.
    struct FillSlot {
        Platform::ChartElement* element = nullptr;  // null while free
        Platform::TweenPtr tween;
        Callback onEnd;
    };
    static void Forget(std::vector<Platform::TweenPtr>& tweens, const Platform::TweenPtr& tween);
    FillSlot* RunningFill(const Platform::ChartElement& element);
    const FillSlot* RunningFill(const Platform::ChartElement& element) const;
    void EndFill(size_t slot);

    HitTargetAnimationSettings* settings = nullptr;
    ErasedSectorsSpawner* erasedSectorsSpawner = nullptr;
    Platform::TweenFactory* tweens = nullptr;
    std::vector<Platform::TweenPtr> pushTweens;
    std::vector<Platform::TweenPtr> resizeTweens;
    // Matched by element, not by name: divisions reuse names, and one sector's new sweep must not
    // end another's.
    std::vector<FillSlot> fills;
    std::map<const Platform::ChartElement*, Platform::TweenPtr> flashTweens;
};

}  // namespace Orvane::Splotter
