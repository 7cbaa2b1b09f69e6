/*
 * Keeps a disc of coloured sectors in step with the pie chart that draws it. Inject and Awake must
 * come before StartTarget, which makes a record per authored sector and ties it to its chart
 * element by the shared primitive. A strike changes the records first and lets the animator bring
 * the chart after them, so the two differ while an animation runs. elementsChanged tells of the
 * records and updatedView of the drawing. Once no sector is in play, the view check redraws the
 * disc whole and erases it; PieTarget adds the geometry of a flat pie.
 */
#include "game/target/hit_target.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "configs/configs.h"
#include "game/config/splotter_config.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Orvane::Splotter {

// Stores addresses alone, so the five objects must outlive the target.
void HitTarget::Inject(HitTargetAnimationSettings& settings, IPaletteProvider& palette, Levels::IRandom& randomSource,
                       IMainCameraSource& cameraSource, const Platform::AsyncClock& clock) {
    hitTargetAnimationSettings = &settings;
    paletteProvider = &palette;
    random = &randomSource;
    cameras = &cameraSource;
    frames = &clock;
}

// The chart and the animator are used unchecked by later methods, so their absence stops the
// target here; the rotation is optional and is tested at each use.
void HitTarget::Awake() {
    chart = Owner().GetComponent<Platform::PieChartMesh>();
    hitTargetAnimator = Owner().GetComponent<HitTargetAnimator>();
    hitTargetRotation = Owner().GetComponent<HitTargetRotation>();
    if (!chart || !hitTargetAnimator) throw std::logic_error("Target " + Owner().Name() + " needs a PieChartMesh and a HitTargetAnimator");
}

// Chart elements that already exist are reused and just the shortfall is added: with 4 in the
// chart and 6 authored sectors, indices 4 and 5 are new. The white given to a new one is replaced
// by the palette colour in the next loop.
void HitTarget::StartTarget() {
    // The disc is drawn from the authored sectors: chart element i for element i, in its colour.
    auto& chartElements = chart->Elements();
    for (size_t i = chartElements.size(); i < elements.size(); ++i)
        chart->AddElement(fmt::format("Element {0}", i), elements[i].value, glm::vec4(1.0f));
    for (size_t i = 0; i < elements.size(); ++i)
        UpdateChartElementView(*chartElements[i], elements[i].value, paletteProvider->GetPalette(elements[i].color));
    for (size_t i = 0; i < elements.size() && i < chartElements.size(); ++i)
        chartElements[i]->renderer->sharedMaterial = paletteProvider->GetChartMaterial(elements[i].color);
    hitTargetAnimator->ReserveFills(chartElements.size());  // every sector may sweep at once

    // The other two lists hold raw pointers into records, so all three must be emptied together.
    records.clear();
    activeElements.clear();
    overallElements.clear();
    // Works on a copy of each authored sector. Strikes change the copies, so elements keeps its
    // authored values for the next start, and its size still tells TryDestroyChart how many pieces
    // a full disc has.
    for (size_t i = 0; i < elements.size(); ++i) {
        HitElement element = elements[i];
        element.primitive = i < chartElements.size() ? chartElements[i]->primitive : nullptr;
        auto& own = Own(element);
        activeElements.push_back(&own);
        overallElements.push_back(&own);
    }

    // Needs the active list filled and the primitives set, since it scales those primitives by
    // looking at neighbours in the list.
    UpdateShiftedElements();
    paintedScratch.reserve(chartElements.size());
    chart->Apply();
    if (hitTargetRotation) hitTargetRotation->StartRotation();
}

// Each record has its own allocation, so pointers in the active and overall lists stay valid when
// a division makes the vector grow. Records of destroyed sectors remain until the next
// StartTarget.
HitElement& HitTarget::Own(HitElement element) {
    records.push_back(std::make_unique<HitElement>(std::move(element)));
    return *records.back();
}

// A lone raised sector sticks out by the full offset; a run of raised sectors forms a staircase
// whose steps grow along the list.
void HitTarget::UpdateShiftedElements() {
    const int n = int(activeElements.size());
    // With a single sector the modulo below would make it its own neighbour.
    if (n < 2) return;
    const int shifted = int(std::count_if(activeElements.begin(), activeElements.end(), [](auto* e) { return e->isShifted; }));
    const float m = Settings().maxShiftAdditiveScale;
    int a = 0;
    for (int i = 0; i < n; ++i) {
        auto& element = *activeElements[i];
        if (!element.isShifted) continue;
        // Example: sectors 2, 3 and 4 of 6 are raised and the full offset is 0.3. Sectors 2 and 3
        // see a raised next one and 4 a raised previous one, so a becomes 1, 2, 3 and the offsets
        // 0.1, 0.2, 0.3. A lone sector resets a to 0 and takes the full 0.3. Adding n before the
        // modulo keeps the index of sector 0's left neighbour from going negative.
        if (activeElements[(i + 1) % n]->isShifted) ++a;
        else if (activeElements[(i - 1 + n) % n]->isShifted) ++a;
        else a = 0;
        float b = a <= 0 ? m : m / float(shifted) * float(a);
        if (element.primitive) element.primitive->GetTransform().localScale = glm::vec3(1.0f + b);
    }
}

// A frame later, once the views changed in this one are in place; nothing once the target is gone.
Platform::Task<> HitTarget::OnNextFrame(std::function<void()> call) {
    // Taken before the wait, because afterwards the target may no longer exist to be asked. The
    // callable is a by-value parameter, so the coroutine keeps its own copy across the wait.
    auto alive = lifetime.Guard();
    co_await frames->NextFrame();
    if (alive.Alive()) call();
}

HitElement* HitTarget::GetActiveHitElementByPrimitive(const Platform::GameObject* primitive) const {
    for (auto* e : activeElements)
        if (e->primitive == primitive) return e;
    return nullptr;
}

// Also finds sectors that have left play, which the end of a push and the final redraw rely on.
HitElement* HitTarget::GetHitElementByPrimitive(const Platform::GameObject* primitive) const {
    for (auto* e : overallElements)
        if (e->primitive == primitive) return e;
    return nullptr;
}

Platform::ChartElement* HitTarget::GetChartElementByPrimitive(const Platform::GameObject* primitive) const {
    for (auto& e : chart->Elements())
        if (e->primitive == primitive) return e.get();
    return nullptr;
}

// For callers that cannot go on without the drawing: a missing chart element means that record and
// chart have come apart, so it throws where GetChartElementByPrimitive returns null.
Platform::ChartElement& HitTarget::ChartElementOf(const HitElement& hitElement) const {
    auto* chartElement = GetChartElementByPrimitive(hitElement.primitive);
    if (!chartElement) throw std::logic_error("A sector of target " + Owner().Name() + " has no chart element");
    return *chartElement;
}

// A ray that misses still yields a sector, the first one in play; null comes back only when none
// is left. Touch is the strict variant.
HitElement* HitTarget::Raycast(const TargetRay& ray) {
    if (activeElements.empty()) return nullptr;
    auto hit = Touch(ray);
    return hit.touched ? hit.sector : activeElements.front();
}

// Returns an untouched result for an empty target, a miss, a hit beyond maxDistance, and a chart
// element whose sector has already left play but is still drawn while it shrinks.
SectorHit HitTarget::Touch(const TargetRay& ray, float maxDistance) const {
    SectorHit result;
    if (activeElements.empty()) return result;
    auto hit = chart->RaycastToActiveElements(ray.origin, ray.direction);
    if (!hit.hit || hit.distance > maxDistance) return result;
    // The hit index counts chart elements, whose order differs from the active list after strikes,
    // so the sector is found through the primitive.
    auto* found = GetActiveHitElementByPrimitive(chart->Elements()[size_t(hit.index)]->primitive);
    if (!found) return result;
    return {found, hit.point, hit.index, true};
}

void HitTarget::Flash(const HitElement& hitElement) {
    if (auto* chartElement = GetChartElementByPrimitive(hitElement.primitive)) hitTargetAnimator->FlashElement(*chartElement);
}

int HitTarget::ChartIndexOf(const HitElement& hitElement) const {
    auto& list = chart->Elements();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->primitive == hitElement.primitive) return int(i);
    return -1;
}

// The record leaves play before anything is announced, so listeners already see the target without
// it. The last sector is not shrunk: its chart element keeps its size and goes straight to the
// final redraw.
void HitTarget::TryDestroyElement(HitElement& hitElement) {
    std::erase(activeElements, &hitElement);
    if (!activeElements.empty()) {
        DestroyElement(hitElement);
        return;
    }
    elementsChanged.Invoke();
    CheckTargetViewUpdate();
}

// Only the chart value runs down to zero; the record keeps its value. elementsChanged is raised
// once the shrinking has been started, while the view check waits for its end.
void HitTarget::DestroyElement(HitElement& hitElement) {
    hitTargetAnimator->ResizeElement(ChartElementOf(hitElement), hitElement.value, 0.0f,
                                     [this](Platform::ChartElement& chartElement) { OnElementDestroyed(chartElement); });
    elementsChanged.Invoke();
}

void HitTarget::OnElementDestroyed(Platform::ChartElement&) { CheckTargetViewUpdate(); }

// The view check runs before elementsChanged here, the reverse of the last-sector path in
// TryDestroyElement.
void HitTarget::EraseElement(HitElement& hitElement) {
    hitTargetAnimator->EraseElement(ChartElementOf(hitElement), [this](Platform::ChartElement& e) { OnElementErased(e); });
    std::erase(activeElements, &hitElement);
    CheckTargetViewUpdate();
    elementsChanged.Invoke();
}

void HitTarget::ChangeColor(HitElement& hitElement, const std::string& newColor) {
    ChangeColorInner(hitElement, newColor);
    elementsChanged.Invoke();
}

// Leaves elementsChanged to its callers: ChangeColor raises it afterwards, while PushElement has
// raised it by the time the push ends and recolours through here.
void HitTarget::ChangeColorInner(HitElement& hitElement, const std::string& newColor) {
    hitElement.color = newColor;
    const auto& palette = paletteProvider->GetPalette(newColor);
    auto& chartElement = ChartElementOf(hitElement);
    // A custom material is shown at once, followed by the view check; a plain colour is swept in,
    // and its check runs when the sweep ends.
    if (palette.HasCustomMaterial()) {
        UpdateChartElementView(chartElement, hitElement.value, palette);
        CheckTargetViewUpdate();
    } else {
        FillColor(chartElement, palette);
    }
}

// The new colour sweeps over the sector from the hit point; whatever ends the sweep leaves the
// sector in its new colour.
void HitTarget::FillColor(Platform::ChartElement& chartElement, const PaletteColor& palette) {
    // Must precede the new fillColor: a sweep's callback paints the sector with whatever fillColor
    // holds, so an earlier sweep has to be dealt with while its own colour is still there.
    hitTargetAnimator->ResetFill(chartElement);
    chartElement.fillColor = palette.color;
    chartElement.fillAmount = 0.0f;
    chartElement.fillOrigin = BottomChartPoint();
    // Only `this` is captured, so the callback needs no storage of its own: the sweep's colour is the
    // element's fill colour.
    hitTargetAnimator->FillElement(chartElement, [this](Platform::ChartElement& element) {
        element.mainColor = element.fillColor;
        element.fillAmount = 0.0f;
        CheckTargetViewUpdate();
    });
}

// Sets both colours alike and the fill to zero, so no part of an unfinished sweep stays visible.
// It changes the drawing alone, not the record.
void HitTarget::UpdateChartElementView(Platform::ChartElement& chartElement, float value, const PaletteColor& palette) {
    chartElement.value = value;
    chartElement.mainColor = palette.color;
    chartElement.fillColor = palette.color;
    chartElement.fillAmount = 0.0f;
    if (chartElement.renderer) chartElement.renderer->sharedMaterial = paletteProvider->GetChartMaterial(palette);
}

// elementsChanged is raised as the push begins; the new colour is chosen only in OnElementPushed,
// when it ends.
void HitTarget::PushElement(HitElement& hitElement) {
    hitElement.isShifted = false;
    hitTargetAnimator->PushElement(ChartElementOf(hitElement), [this](Platform::ChartElement& e) { OnElementPushed(e); });
    elementsChanged.Invoke();
}

void HitTarget::OnElementPushed(Platform::ChartElement& chartElement) {
    if (auto* hitElement = GetHitElementByPrimitive(chartElement.primitive)) ChangeColorInner(*hitElement, GetPushedElementColor(chartElement));
    CheckTargetViewUpdate();
}

// The colour of the left or right painted neighbour, with equal chance, wrapping around the disc.
std::string HitTarget::GetPushedElementColor(const Platform::ChartElement& chartElement) {
    try {
        if (activeElements.size() < 2) return SplotterConstants::EmptyColor;
        auto& painted = paintedScratch;
        painted.clear();
        // Walks the chart, not the active list: a division appends its new records at the end of
        // that list but places their chart elements by the divided sector, so only the chart
        // follows the disc.
        for (auto& e : chart->Elements())
            if (auto* sector = GetActiveHitElementByPrimitive(e->primitive); sector && !paletteProvider->GetPalette(sector->color).overpainted)
                painted.push_back(e.get());
        if (!painted.empty()) {
            const int k = int(painted.size());
            auto at = std::find(painted.begin(), painted.end(), &chartElement);
            // Example with 3 painted sectors: from index 0, left gives -1 and wraps to 2; from
            // index 2, right gives 3 and wraps to 0. A sector that is not in the list starts at
            // -1, so the draw gives the last one or the first.
            int i = at == painted.end() ? -1 : int(at - painted.begin());
            i = random->Range(0.0f, 1.0f) < 0.5f ? i - 1 : i + 1;
            if (i < 0) i = k - 1;
            return GetActiveHitElementByPrimitive(painted[size_t(i % k)]->primitive)->color;
        }
        std::vector<const HitElement*> candidates;
        for (auto* e : activeElements)
            if (!paletteProvider->GetPalette(e->color).overpainted) candidates.push_back(e);
        if (candidates.empty()) return SplotterConstants::EmptyColor;
        return candidates[size_t(random->Range(0, int(candidates.size())))]->color;
    } catch (const std::exception& e) {
        // The empty id would fail the palette look-up of the recolour that follows.
        Platform::Log::Error(e.what());
        return SplotterConstants::EmptyColor;
    }
}

// Damage is a share of the sector, not an amount. With value 12, damage 0.25 and denominator 3,
// the part is (12 - 3) / 3 = 3: the struck sector shrinks from 12 to 3, then two added chart
// elements grow to 3. A denominator of 1 only shrinks it; 0 must not be passed, as it is the
// divisor.
void HitTarget::DivideElement(HitElement& hitElement, float damage, int denominator, const std::string& newColor) {
    const float old = hitElement.value;
    const float part = (old - old * damage) / float(denominator);
    hitElement.value = part;
    hitElement.color = newColor;
    const auto& palette = paletteProvider->GetPalette(newColor);
    auto& chartElement = ChartElementOf(hitElement);
    UpdateChartElementView(chartElement, old, palette);

    const int count = denominator - 1;
    auto& list = chart->Elements();
    const int index = int(std::find_if(list.begin(), list.end(), [&](auto& e) { return e.get() == &chartElement; }) - list.begin());
    auto added = AddChartElements(count, minChartElementValue, index);
    // Drawn in the new colour from the start; they grow once the divided sector has shrunk.
    for (auto* e : added) UpdateChartElementView(*e, minChartElementValue, palette);
    AddHitElements(added, minChartElementValue, newColor);

    // The palette entry is captured by reference and used again after the shrinking and a further
    // frame, so the provider has to keep it in place that long.
    hitTargetAnimator->ResizeElement(chartElement, old, part, [this, count, added, part, &palette](Platform::ChartElement&) {
        if (count <= 0) CheckTargetViewUpdate();
        else AnimateAddedChartElements(added, part, palette);
    });
    OnNextFrame([this] { elementsChanged.Invoke(); });
}

std::vector<Platform::ChartElement*> HitTarget::AddChartElements(int count, float elementValue, int placementIndex) {
    std::vector<Platform::ChartElement*> added;
    for (int i = 0; i < count; ++i) {
        // Index 3 with a count of 2 asks for places 3 and 4, next to the divided sector. Index 0
        // passes -1 instead of a place. A count of zero or less adds nothing.
        int at = placementIndex == 0 ? -1 : placementIndex + i;
        added.push_back(&chart->AddElement(fmt::format("Value {0}", i), elementValue, glm::vec4(1.0f), at));
    }
    paintedScratch.reserve(chart->Elements().size());  // while the hit may allocate, not when a push ends
    hitTargetAnimator->ReserveFills(chart->Elements().size());
    chart->Apply();
    return added;
}

void HitTarget::AddHitElements(const std::vector<Platform::ChartElement*>& chartElements, float value, const std::string& color) {
    for (auto* chartElement : chartElements) {
        auto& own = Own(HitElement{value, color, chartElement->primitive, false});
        activeElements.push_back(&own);
        overallElements.push_back(&own);
    }
}

// The growth starts a frame later, and only the last element carries a callback. The elements grow
// over the same range, so one view check at the end stands for the whole group.
void HitTarget::AnimateAddedChartElements(std::vector<Platform::ChartElement*> chartElements, float value, const PaletteColor& palette) {
    OnNextFrame([this, chartElements = std::move(chartElements), value, &palette] {
        for (size_t i = 0; i < chartElements.size(); ++i) {
            HitTargetAnimator::Callback callback;
            if (i + 1 == chartElements.size()) callback = [this](Platform::ChartElement&) { CheckTargetViewUpdate(); };
            AnimateNewChartElement(*chartElements[i], palette, value, std::move(callback));
        }
    });
}

void HitTarget::AnimateNewChartElement(Platform::ChartElement& chartElement, const PaletteColor& palette, float value,
                                       HitTargetAnimator::Callback callback) {
    UpdateChartElementView(chartElement, minChartElementValue, palette);
    hitTargetAnimator->ResizeElement(chartElement, minChartElementValue, value, std::move(callback));
}

std::vector<std::string> HitTarget::ElementsColors() const {
    std::vector<std::string> colors;
    colors.reserve(activeElements.size());
    for (auto* e : activeElements) colors.push_back(e->color);
    return colors;
}

// True for a target with no sectors left, as all_of is for an empty range.
bool HitTarget::IsAllElementsSameColor(const std::string& color) const {
    return std::all_of(activeElements.begin(), activeElements.end(), [&](auto* e) { return e->color == color; });
}

// Stops the turning alone; sector animations under way run on to their callbacks.
void HitTarget::Stop() {
    if (hitTargetRotation) hitTargetRotation->StopRotation();
}

void HitTarget::CheckTargetViewUpdate() {
    if (Owner().IsDestroyed()) return;  // animations ended by the target going away
    updatedView.Invoke();
    // Animation callbacks can arrive after the last sector has left play, so this may call
    // TryDestroyChart more than once.
    if (activeElements.empty()) TryDestroyChart();
}

// The disc is drawn whole once more, in the colour of what was left, and then blown apart.
void HitTarget::TryDestroyChart() {
    auto& list = chart->Elements();
    if (list.empty()) return;
    const float h = chart->hideThreshold;

    // One element cannot fly apart, so the disc is filled up to its authored count: with 6
    // authored sectors, 5 copies join the one left, equal in value and colour. Erasing waits a
    // frame so that the new views are in place.
    if (list.size() == 1) {
        auto* sector = GetHitElementByPrimitive(list.back()->primitive);
        if (!sector) return;
        const auto& palette = paletteProvider->GetPalette(sector->color);
        const float value = sector->value;
        auto added = AddChartElements(int(elements.size()) - 1, value, 0);
        for (auto* e : added) UpdateChartElementView(*e, value, palette);
        OnNextFrame([this] { EraseAll(); });
        return;
    }

    // Sectors shrunk to the threshold or below are drawn again at the size and colour of the
    // largest: values 0, 0 and 5 become 5, 5 and 5. If even the largest is hidden, the minimum
    // value is used.
    if (std::any_of(list.begin(), list.end(), [h](auto& e) { return e->value <= h; })) {
        std::vector<Platform::ChartElement*> sorted;
        for (auto& e : list) sorted.push_back(e.get());
        std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->value < b->value; });
        auto* largest = sorted.back();
        const float v = largest->value <= h ? minChartElementValue : largest->value;
        // Searches every record, because by now no sector is in the active list.
        auto* owner = GetHitElementByPrimitive(largest->primitive);
        if (!owner) throw std::logic_error("The largest sector of target " + Owner().Name() + " has no record");
        const auto& palette = paletteProvider->GetPalette(owner->color);
        for (auto& e : list)
            if (e->value <= h) UpdateChartElementView(*e, v, palette);
        OnNextFrame([this] { EraseAll(); });
        return;
    }

    EraseAll();
}

// Every sector still drawn is erased with a push from behind and below the disc, as the camera
// sees it. Erasing runs the view check, which comes back here while no sector is in play, so each
// element is checked right before it is erased: none is erased twice.
void HitTarget::EraseAll() {
    const glm::vec3 position = GetTransform().Position();
    glm::vec3 towardsCamera(0.0f, 0.0f, 1.0f);
    if (const auto* camera = cameras ? cameras->MainCamera() : nullptr) {
        glm::vec3 d = camera->GetTransform().Position() - position;
        // A camera at the disc's own position would give a zero vector that cannot be normalised,
        // so the default direction stays.
        if (glm::dot(d, d) > 1e-12f) towardsCamera = glm::normalize(d);
    }
    const auto& s = Settings();
    const float r = s.explosionRadius;
    // Example: with the disc at the origin, the camera along +Z and a radius of 4, the push comes
    // from (0, -2, -2).
    const glm::vec3 point = position - r * 0.5f * towardsCamera - r * 0.5f * glm::vec3(0.0f, 1.0f, 0.0f);
    auto& list = chart->Elements();
    // Loops by index and reads the size anew, since the erase callback can lead back into this
    // method and the list during the loop.
    for (size_t i = 0; i < list.size(); ++i) {
        auto& chartElement = *list[i];
        if (!chartElement.primitive || !chartElement.primitive->ActiveSelf()) continue;
        // Drawn after the check above, so a sector that is skipped uses up no random number.
        float force = random->Range(s.minExplosionForce, s.maxExplosionForce);
        hitTargetAnimator->EraseElement(chartElement, point, force, r, [this](Platform::ChartElement& e) { OnElementErased(e); });
    }
}

void PieTarget::StartTarget() {
    const auto& transform = GetTransform();
    const glm::vec3 forward = transform.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // With an additive scale of 0.1 and a radius of 2, d is 2.2, so both points clear the rim even
    // of a raised sector. They are taken before the base call starts the rotation and are not
    // updated here as the disc turns.
    const float d = 2.0f * Settings().maxShiftAdditiveScale + Chart().overrideRadius;
    bottomChartPoint = transform.Position() - forward * d;
    topChartPoint = transform.Position() + forward * d;
    HitTarget::StartTarget();
}

std::vector<Platform::ChartElement*> PieTarget::AddChartElements(int count, float elementValue, int placementIndex) {
    auto added = HitTarget::AddChartElements(count, elementValue, placementIndex);
    // The base call has already applied the chart, so a second Apply is needed for the sharp
    // centre to be drawn.
    Chart().sharpCenter = true;
    Chart().Apply();
    return added;
}

// The last sector is drawn with sharp edges.
void PieTarget::OnElementDestroyed(Platform::ChartElement& chartElement) {
    HitTarget::OnElementDestroyed(chartElement);
    // Checked when a shrinking ends, not at the strike, so the corners change once the destroyed
    // sector is gone from view.
    if (ActiveElements().size() == 1) ChartElementOf(*ActiveElements().front()).sliceCornerRadius = 0.0f;
}

}  // namespace Orvane::Splotter
