/*
 * Lays out the UI tree, reports its graphics in drawing order and routes the pointer to the
 * controls. A single walk over the canvases computes rects, scale, alpha and raycast blocking from
 * each root downwards; both the draw list and the hit test are visitors of that walk, so what is
 * hit agrees with what is drawn. Rects are in canvas units, and the canvas scale factor converts
 * to and from the screen. Pointer calls share one global state that remembers the pressed and
 * hovered controls between down, move and up, and controls withdraw from it when disabled or
 * destroyed.
 */
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/canvas/canvas_walk.h"
#include "platform/engine/engine.h"
#include "platform/render/screen.h"

namespace Platform {
namespace {

// The search includes `start` itself, so callers that want a strict ancestor pass the parent.
template <class T>
T* FindAbove(const GameObject& start) {
    for (const GameObject* o = &start; o; o = o->Parent())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace

// ---- RectTransform -------------------------------------------------------------------------------

UiRect RectTransform::RectIn(const UiRect& parent) const {
    // The anchors span a box in the parent, sizeDelta is added to its size, and the pivot places
    // the result. In a parent 100 wide, both anchors at 0.5, sizeDelta 40, pivot 0.5 and position
    // 10 give 40 to 80. Anchors 0 and 1 with sizeDelta -20 and position 0 give 10 to 90, which
    // follows the parent's width.
    glm::vec2 parentSize = parent.Size();
    glm::vec2 lo = parent.min + anchorMin * parentSize;
    glm::vec2 hi = parent.min + anchorMax * parentSize;
    glm::vec2 size = (hi - lo) + sizeDelta;
    glm::vec2 reference = lo + (hi - lo) * pivot;
    glm::vec2 pivotPoint = reference + anchoredPosition;
    UiRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

UiRect RectTransform::ComputeRect(glm::vec2 canvasSize) const {
    // The chain from the canvas root down to this object; objects without a RectTransform pass
    // their parent's rect through.
    std::vector<const RectTransform*> chain;
    // Stops at the object holding the canvas without adding its RectTransform, because that
    // object's rect is the whole canvas. The chain is gathered from the bottom up, hence the
    // reversed loop below.
    for (const GameObject* o = &Owner(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) break;
        if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
    }
    UiRect rect{{0.0f, 0.0f}, canvasSize};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->RectIn(rect);
    return rect;
}

UiRect RectTransform::CanvasRect() const {
    auto* canvas = FindAbove<Canvas>(Owner());
    return ComputeRect(canvas ? canvas->CanvasSize() : Screen::Size());
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

// ---- Canvas --------------------------------------------------------------------------------------

float Canvas::ScaleFactor() const {
    // The smaller ratio wins, so the whole reference area fits on the screen. A 1920x1080 screen
    // with a 1080x1920 reference has ratios 1.78 and 0.5625; the factor is 0.5625 and the canvas
    // measures about 3413x1920. The floor of 1 avoids dividing by a zero reference.
    glm::vec2 ratio = Screen::Size() / glm::max(referenceResolution, glm::vec2(1.0f));
    return std::min(ratio.x, ratio.y);
}

glm::vec2 Canvas::CanvasSize() const { return Screen::Size() / ScaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    float s = ScaleFactor();
    return p / s;
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    float s = ScaleFactor();
    return p * s;
}

// ---- Graphic -------------------------------------------------------------------------------------

float Graphic::EffectiveAlpha() const {
    // The graphic's own alpha times that of the groups on its object and above: 0.5 under a group
    // at 0.5 gives 0.25.
    float alpha = color.a;
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) alpha *= g->alpha;
    return alpha;
}

std::vector<TextRun> Text::Runs() const { return RunsIn(color); }

std::vector<TextRun> Text::RunsIn(glm::vec4 baseColor) const {
    auto runs = richText ? ParseRichText(text, baseColor) : std::vector<TextRun>{TextRun{text, baseColor, false}};
    // The component's flag adds to the markup: it makes all runs bold and, when off, leaves bold
    // runs as parsed.
    if (bold)
        for (auto& run : runs) run.bold = true;
    return runs;
}

// ---- Selectables ---------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // A single group above that is not interactable overrules the control's own flag.
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

glm::vec4 Selectable::CurrentTint() const {
    // The order is the precedence: a disabled control shows as disabled even while pressed, and a
    // pressed one hides its hover.
    if (!IsInteractable()) return disabledColor;
    if (pressed) return pressedColor;
    if (hovered) return highlightedColor;
    return normalColor;
}

void Selectable::OnPointerDown(glm::vec2) { pressed = true; }
void Selectable::OnPointerDrag(glm::vec2) {}
void Selectable::OnPointerUp(glm::vec2, bool) { pressed = false; }

void Selectable::OnDisable() {
    pressed = hovered = false;
    // The shared pointer state holds raw pointers, so a control that goes away in mid-press must
    // be dropped from it, or the next move or release would call into it.
    UiPointer::Forget(this);
}

void Selectable::OnDestroy() { UiPointer::Forget(this); }

void Button::OnPointerUp(glm::vec2 p, bool inside) {
    // Read before the base call, which clears the flag. A click needs the press to have begun
    // here, the release to land here, and the button to be interactable still.
    bool wasPressed = IsPressed();
    Selectable::OnPointerUp(p, inside);
    if (wasPressed && inside && IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
    // Setting the current value raises no event, so a listener that sets the same value back does
    // not loop. The state and the graphic are updated before listeners run.
    if (value == isOn) return;
    isOn = value;
    Refresh();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    // Runs even for an unchanged value, which brings the graphic in line with `isOn`.
    Refresh();
}

void Toggle::OnPointerUp(glm::vec2 p, bool inside) {
    bool wasPressed = IsPressed();
    Selectable::OnPointerUp(p, inside);
    if (wasPressed && inside && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Refresh() {
    if (graphic) graphic->SetActive(isOn);
}

float Slider::NormalizedValue() const {
    float span = maxValue - minValue;
    // Equal bounds read as 0 instead of dividing by zero. Reversed bounds work: from 10 down to 0,
    // a value of 5 gives -5 / -10 = 0.5.
    return span == 0.0f ? 0.0f : (value - minValue) / span;
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so dragging a whole-number slider from 3.2 to 3.4
    // stays at 3 and raises nothing.
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    // Sorted because std::clamp needs its low bound first, while the slider allows minValue above
    // maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value = v;
    Refresh();
}

void Slider::OnPointerDown(glm::vec2 p) {
    Selectable::OnPointerDown(p);
    if (IsInteractable()) SetFromPoint(p);
}

void Slider::OnPointerDrag(glm::vec2 p) {
    // Drags keep arriving after the pointer has left the slider; the clamp in SetFromPoint then
    // holds the value at an end.
    if (IsPressed() && IsInteractable()) SetFromPoint(p);
}

void Slider::SetFromPoint(glm::vec2 p) {
    auto* rt = Owner().GetComponent<RectTransform>();
    if (!rt) return;
    UiRect r = rt->CanvasRect();
    float width = r.Size().x;
    // In a rect from 100 to 300, a point at 150 gives t = 0.25, which is 2.5 on a 0 to 10 slider.
    // A rect without width gives the minimum.
    float t = width <= 0.0f ? 0.0f : std::clamp((p.x - r.min.x) / width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Refresh() {
    if (!fillRect) return;
    fillRect->anchorMin = {0.0f, 0.0f};
    // The fill is expressed in anchors, so it keeps its share of the parent when the slider is
    // resized.
    fillRect->anchorMax = {NormalizedValue(), 1.0f};
    fillRect->sizeDelta = glm::vec2(0.0f);
    fillRect->anchoredPosition = glm::vec2(0.0f);
}

void SafeArea::Apply() {
    auto* rt = Owner().GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec4 a = Screen::SafeArea();
    glm::vec2 size = Screen::Size();
    // The area is x, y, width, height in screen units. On a 1000x2000 screen, an area of (0, 100,
    // 1000, 1800) gives anchors (0, 0.05) to (1, 0.95).
    rt->anchorMin = {a.x / size.x, a.y / size.y};
    rt->anchorMax = {(a.x + a.z) / size.x, (a.y + a.w) / size.y};
    rt->sizeDelta = glm::vec2(0.0f);
    rt->anchoredPosition = glm::vec2(0.0f);
}

// ---- Walking the canvases ------------------------------------------------------------------------

namespace {

// Where a laid-out point ends up once the scales above it apply: drawn = offset + scale * laid out.
struct Placement {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    UiRect Apply(const UiRect& r) const {
        // A negative scale swaps the corners, so they are sorted again to keep min below max.
        glm::vec2 a = Apply(r.min), b = Apply(r.max);
        return UiRect{glm::min(a, b), glm::max(a, b)};
    }
    // This placement followed, inside, by a scale of `s` about the laid-out point `pivot`.
    Placement ScaledAbout(glm::vec2 pivot, glm::vec2 s) const { return {offset + scale * pivot * (1.0f - s), scale * s}; }
};

// Visits an object's graphics before its children, and children in order, so a later visit lies on
// top. Rects are handed down unscaled while the scale travels separately in the placement, which
// keeps the layout independent of localScale.
void WalkTree(GameObject& object, Canvas& canvas, const UiRect& parentRect, const Placement& parentPlacement, float parentAlpha,
              bool raycastable, const std::function<void(const UiElement&)>& visit) {
    // An inactive object ends the walk for everything below it.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    UiRect rect = parentRect;
    Placement placement = parentPlacement;
    // The root canvas object is skipped: its rect is the full canvas, already passed in.
    if (auto* rt = object.GetComponent<RectTransform>(); rt && object.GetComponent<Canvas>() != &canvas) {
        rect = rt->RectIn(parentRect);
        glm::vec2 s{object.GetTransform().localScale};
        if (s != glm::vec2(1.0f)) placement = placement.ScaledAbout(rect.min + rect.Size() * rt->pivot, s);
    }
    // A subtree scaled to almost nothing has no area to draw or hit, so it is left out whole.
    if (std::abs(placement.scale.x) < 1e-6f || std::abs(placement.scale.y) < 1e-6f) return;
    float alpha = parentAlpha;
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        alpha *= group->alpha;
        // Once a group stops blocking raycasts, nothing below can turn them on again.
        raycastable = raycastable && group->blocksRaycasts;
    }
    UiRect drawn = placement.Apply(rect);
    glm::vec2 scale = glm::abs(placement.scale);
    for (auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        // The graphic's own alpha is applied to itself alone; children inherit just the groups'
        // product.
        visit(UiElement{g, &canvas, drawn, scale, alpha * g->color.a, raycastable});
    }
    for (auto& child : object.Children()) WalkTree(*child, canvas, rect, placement, alpha, raycastable, visit);
}

}  // namespace

void WalkCanvases(const std::function<void(const UiElement&)>& visit) {
    if (!Engine::HasCurrent()) return;
    // Kept from walk to walk, so that a steady frame's walks allocate nothing; a walk started from
    // inside a visit has vectors of its own.
    static thread_local std::vector<Canvas*> keptRoots, keptFound;
    static thread_local bool walking = false;
    std::vector<Canvas*> ownRoots, ownFound;
    // A walk started inside a visit would clear the very vector the outer loop is iterating, so it
    // uses its own.
    const bool nested = walking;
    auto& roots = nested ? ownRoots : keptRoots;
    auto* found = nested ? &ownFound : &keptFound;
    walking = true;
    // A guard, so the flag returns to its earlier value even if a visit throws; left set, it would
    // make later walks on this thread count as nested.
    struct Done {
        bool nested;
        ~Done() { walking = nested; }
    } done{nested};
    roots.clear();
    Engine::Current().Scenes().ForEachScene([&roots, found](Scene& scene) {
        scene.FindComponents(*found);
        for (auto* canvas : *found) {
            if (!canvas->Enabled()) continue;
            auto* parent = canvas->Owner().Parent();
            if (parent && FindAbove<Canvas>(*parent)) continue;  // nested: drawn with its root
            roots.push_back(canvas);
        }
    });
    // Stable by sort order, in place (a stable sort takes a buffer): there are only a few canvases.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j]->sortOrder < roots[j - 1]->sortOrder; --j) std::swap(roots[j], roots[j - 1]);
    for (auto* canvas : roots) {
        UiRect full{{0.0f, 0.0f}, canvas->CanvasSize()};
        WalkTree(canvas->Owner(), *canvas, full, Placement{}, 1.0f, true, visit);
    }
}

std::vector<UiDrawItem> CollectUiDraws() {
    std::vector<UiDrawItem> items;
    CollectUiDraws(items);
    return items;
}

void CollectUiDraws(std::vector<UiDrawItem>& items) {
    // Clearing keeps the vector's capacity, so a caller that passes the same one each frame avoids
    // new allocations.
    items.clear();
    WalkCanvases([&items](const UiElement& e) {
        if (e.alpha <= 0.0f) return;
        float s = e.canvas->ScaleFactor();
        glm::vec4 color = e.graphic->color;
        if (auto* selectable = e.graphic->Owner().GetComponent<Selectable>()) color *= selectable->CurrentTint();
        // `e.alpha` already contains the graphic's alpha, so the division leaves just the tint's.
        // Graphic 0.5, group 0.5 and tint 0.8 give 0.25 * (0.4 / 0.5) = 0.2.
        color.a = e.alpha * (color.a / std::max(e.graphic->color.a, 1e-6f));
        items.push_back({e.graphic, UiRect{e.rect.min * s, e.rect.max * s}, color, s, e.scale});
    });
}

// ---- Hit testing and pointer dispatch ------------------------------------------------------------

UiHit UiRaycast(glm::vec2 screenPoint) {
    UiHit hit;
    WalkCanvases([&](const UiElement& e) {
        if (!e.raycastable || !e.graphic->raycastTarget) return;
        // Each match overwrites the one before, so the last one visited, the topmost, remains.
        // Alpha plays no part here.
        if (e.rect.Contains(e.canvas->ScreenToCanvas(screenPoint))) {
            hit.target = e.graphic;
            hit.canvas = e.canvas;
        }
    });
    if (hit.target) {
        for (GameObject* o = &hit.target->Owner(); o; o = o->Parent()) {
            auto* s = o->GetComponent<Selectable>();
            // The nearest enabled control decides. If it is not interactable the search still
            // ends, so a click on a greyed-out button does not reach a control behind it in the
            // hierarchy.
            if (s && s->Enabled()) {
                if (s->IsInteractable()) hit.selectable = s;
                break;
            }
        }
    }
    return hit;
}

bool UiHitTest(glm::vec2 screenPoint) { return UiRaycast(screenPoint).target != nullptr; }

namespace {
struct PointerState {
    const Engine* engine = nullptr;  // the state belongs to one engine's scenes
    Selectable* pressed = nullptr;
    Selectable* hovered = nullptr;
    bool captured = false;
};
PointerState pointer;

// A new engine (the next test, a restarted program) starts with no press or hover; an engine
// shutting down clears them (it raises quitting), so one made at the same address starts clean too.
PointerState& Pointer() {
    Engine* current = Engine::HasCurrent() ? &Engine::Current() : nullptr;
    if (pointer.engine != current) {
        pointer = PointerState{current};
        if (current) current->App().Quitting().Subscribe([] { pointer = PointerState{}; }).Release();
    }
    return pointer;
}

glm::vec2 ToCanvasOf(const Selectable& s, glm::vec2 screenPoint) {
    auto* canvas = FindAbove<Canvas>(s.Owner());
    return canvas ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
}
}  // namespace

bool UiPointer::Down(glm::vec2 screenPoint) {
    auto& pointer = Pointer();
    UiHit hit = UiRaycast(screenPoint);
    if (!hit.target) return false;
    // Captured even when no control was hit, so a press on a plain panel still belongs to the UI
    // until release.
    pointer.captured = true;
    pointer.pressed = hit.selectable;
    if (hit.selectable) hit.selectable->OnPointerDown(ToCanvasOf(*hit.selectable, screenPoint));
    return true;
}

bool UiPointer::Move(glm::vec2 screenPoint) {
    auto& pointer = Pointer();
    UiHit hit = UiRaycast(screenPoint);
    // Exit goes to the old control before enter goes to the new one; moving within the same
    // control raises neither.
    if (hit.selectable != pointer.hovered) {
        if (pointer.hovered) pointer.hovered->OnPointerExit();
        pointer.hovered = hit.selectable;
        if (pointer.hovered) pointer.hovered->OnPointerEnter();
    }
    // The pressed control gets the drag wherever the pointer is now, and the result tells the
    // caller whether the UI owns this gesture.
    if (pointer.pressed) pointer.pressed->OnPointerDrag(ToCanvasOf(*pointer.pressed, screenPoint));
    return pointer.captured;
}

bool UiPointer::Up(glm::vec2 screenPoint) {
    auto& pointer = Pointer();
    if (!pointer.captured) return false;
    pointer.captured = false;
    // The press is cleared before the callback runs, so a handler that resets or queries the
    // pointer finds the gesture over.
    if (auto* pressed = std::exchange(pointer.pressed, nullptr)) {
        bool inside = UiRaycast(screenPoint).selectable == pressed;
        pressed->OnPointerUp(ToCanvasOf(*pressed, screenPoint), inside);
    }
    return true;
}

// The engine is kept, so the next call does not take it for a new one and subscribe again.
void UiPointer::Reset() { pointer = PointerState{pointer.engine}; }

void UiPointer::Forget(const Selectable* s) {
    // Uses the stored state directly, without the engine check in Pointer(). `captured` is left
    // alone: the rest of the gesture still counts as the UI's after its control has gone.
    if (pointer.pressed == s) pointer.pressed = nullptr;
    if (pointer.hovered == s) pointer.hovered = nullptr;
}

}  // namespace Platform
