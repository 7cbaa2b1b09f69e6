#pragma once
// The target: the round disc of coloured sectors in the middle of every level. It keeps the
// bookkeeping of the sectors in play, finds the struck one, and carries out what a hit does to it
// (shrink it away, recolour it with a fill sweep, push a raised one back, split it, erase it), then
// the end of the disc: rebuilt whole and blown apart. Two events tell the rest of the game:
// ElementsChanged when the sectors in play changed, UpdatedView when a visual update finished.
//
// The disc lies in the object's local XZ plane and turns about its local up axis; the hit axis runs
// along the object's forward (+Z) axis through the centre, from the bottom point to the top point.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "configs/configs.h"
#include "game/pools/effect_commands.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/palette_settings.h"
#include "game/target/hit_target_animator.h"
#include "game/target/hit_target_rotation.h"
#include "level/levels.h"
#include "platform/async.h"
#include "platform/render.h"
#include "platform/util.h"

namespace Orvane::Splotter {

// One sector's game state; `primitive` ties it to its chart element.
struct HitElement {
    float value = 1.0f;                       // logical size, compared with the division threshold
    std::string color;                        // colour id
    Platform::GameObject* primitive = nullptr;  // the sector's mesh object
    bool isShifted = false;                   // sticks out of the disc: a hit pushes it back
};

struct TargetRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Where a ray met the disc. `touched`: the ray met the sector's visible part at `point`; otherwise
// `sector` is a fallback (or none) and `point` means nothing.
struct SectorHit {
    HitElement* sector = nullptr;
    glm::vec3 point{0.0f};
    int index = -1;  // the sector's chart element in the mesh's list
    bool touched = false;
};

class HitTarget : public Platform::Component, public Platform::InjectedByMethod<HitTarget> {
public:
    float minChartElementValue = 0.0f;  // authored: new sectors grow from it; divisions give it as value
    std::vector<HitElement> elements;   // authored: the sectors at level start, element i on chart element i

    Platform::Sink<> ElementsChanged() { return elementsChanged; }  // the set or state of sectors in play changed
    Platform::Sink<> UpdatedView() { return updatedView; }      // a visual update of the disc finished

    void Inject(HitTargetAnimationSettings& settings, IPaletteProvider& palette, Levels::IRandom& random, IMainCameraSource& cameras,
                const Platform::AsyncClock& frames);

    virtual glm::vec3 BottomChartPoint() const { return GetTransform().Position(); }
    virtual glm::vec3 TopChartPoint() const { return GetTransform().Position(); }

    // The sector whose visible part the ray meets first; the first in play when it meets none.
    // None only when no sector is in play.
    HitElement* Raycast(const TargetRay& ray);
    // The sector in play whose visible part the ray meets within `maxDistance`; untouched if none.
    SectorHit Touch(const TargetRay& ray, float maxDistance = std::numeric_limits<float>::max()) const;
    // A short brightening of the sector's chart element.
    void Flash(const HitElement& hitElement);
    // Has listeners look at the sectors in play again, as after a change: a ball that struck nothing
    // must still reload the weapon and run the completion check.
    void AnnounceElements() { elementsChanged.Invoke(); }
    int ChartIndexOf(const HitElement& hitElement) const;  // -1: no chart element
    void TryDestroyElement(HitElement& hitElement);
    void EraseElement(HitElement& hitElement);
    void ChangeColor(HitElement& hitElement, const std::string& newColor);
    void PushElement(HitElement& hitElement);
    void DivideElement(HitElement& hitElement, float damage, int denominator, const std::string& newColor);

    std::vector<std::string> ElementsColors() const;  // in activeElements order, duplicates kept
    bool AnyActiveElementExist() const { return !activeElements.empty(); }
    bool IsAllElementsSameColor(const std::string& color) const;
    void Stop();
    void DestroyTarget() { TryDestroyChart(); }

    const std::vector<HitElement*>& ActiveElements() const { return activeElements; }
    const std::vector<HitElement*>& OverallElements() const { return overallElements; }
    Platform::PieChartMesh& Chart() const { return *chart; }
    HitTargetAnimator& Animator() const { return *hitTargetAnimator; }

    HitElement* GetActiveHitElementByPrimitive(const Platform::GameObject* primitive) const;
    HitElement* GetHitElementByPrimitive(const Platform::GameObject* primitive) const;
    Platform::ChartElement* GetChartElementByPrimitive(const Platform::GameObject* primitive) const;

protected:
    void Awake() override;
    void Start() override { StartTarget(); }

    // At start-up: materials, the lists of sectors, the raised sectors, the layout, the rotation.
    virtual void StartTarget();
    // `count` new chart elements of `elementValue`, appended when `placementIndex` is 0, else
    // inserted there; laid out at once.
    virtual std::vector<Platform::ChartElement*> AddChartElements(int count, float elementValue, int placementIndex);
    virtual void OnElementDestroyed(Platform::ChartElement& chartElement);

    void CheckTargetViewUpdate();
    const HitTargetAnimationSettings& Settings() const { return *hitTargetAnimationSettings; }
    Platform::ChartElement& ChartElementOf(const HitElement& hitElement) const;

private:
    void UpdateShiftedElements();
    void DestroyElement(HitElement& hitElement);
    void ChangeColorInner(HitElement& hitElement, const std::string& newColor);
    void FillColor(Platform::ChartElement& chartElement, const PaletteColor& palette);
    void UpdateChartElementView(Platform::ChartElement& chartElement, float value, const PaletteColor& palette);
    void OnElementPushed(Platform::ChartElement& chartElement);
    void OnElementErased(Platform::ChartElement&) { CheckTargetViewUpdate(); }
    std::string GetPushedElementColor(const Platform::ChartElement& chartElement);
    void AddHitElements(const std::vector<Platform::ChartElement*>& chartElements, float value, const std::string& color);
    void AnimateAddedChartElements(std::vector<Platform::ChartElement*> chartElements, float value, const PaletteColor& palette);
    void AnimateNewChartElement(Platform::ChartElement& chartElement, const PaletteColor& palette, float value,
                                HitTargetAnimator::Callback callback);
    void TryDestroyChart();
    void EraseAll();
    Platform::Task<> OnNextFrame(std::function<void()> call);
    HitElement& Own(HitElement element);

    HitTargetAnimationSettings* hitTargetAnimationSettings = nullptr;
    IPaletteProvider* paletteProvider = nullptr;
    Levels::IRandom* random = nullptr;
    IMainCameraSource* cameras = nullptr;
    const Platform::AsyncClock* frames = nullptr;
    Platform::PieChartMesh* chart = nullptr;
    HitTargetAnimator* hitTargetAnimator = nullptr;
    HitTargetRotation* hitTargetRotation = nullptr;  // none: the disc stands still

    std::vector<std::unique_ptr<HitElement>> records;  // every sector of this level, owned
    std::vector<HitElement*> activeElements;   // in play: authored order, then divisions' in creation order
    std::vector<HitElement*> overallElements;  // every sector that existed in this level
    std::vector<const Platform::ChartElement*> paintedScratch;  // of GetPushedElementColor, kept for its capacity
    Platform::Event<> elementsChanged;
    Platform::Event<> updatedView;
    Platform::Lifetime lifetime;  // last member: it ends before the others
};

// The shipped target: its hit axis reaches a little beyond the rim on both sides.
class PieTarget final : public HitTarget {
public:
    glm::vec3 BottomChartPoint() const override { return bottomChartPoint; }
    glm::vec3 TopChartPoint() const override { return topChartPoint; }

protected:
    void StartTarget() override;
    std::vector<Platform::ChartElement*> AddChartElements(int count, float elementValue, int placementIndex) override;
    void OnElementDestroyed(Platform::ChartElement& chartElement) override;

private:
    glm::vec3 bottomChartPoint{0.0f};
    glm::vec3 topChartPoint{0.0f};
};

CORVID_CONFIG_JSON(HitElement, value, color, isShifted)  // the mesh object is tied at start-up

}  // namespace Orvane::Splotter
