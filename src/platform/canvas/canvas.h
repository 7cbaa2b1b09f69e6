#pragma once
// The UI canvas: rect transforms with anchors and pivots, canvas groups, images, rich text,
// buttons, toggles, sliders and the safe area, plus pointer dispatch and hit testing.
//
// Coordinates. Canvas space is in canvas units with the origin at the bottom-left and y up, so
// anchor (0,0) is the bottom-left corner of the parent and (1,1) the top-right. Screen points (the
// pointer) are logical screen pixels, also with the origin at the bottom-left and y up, as the
// input system reports them (see render/screen.h); a canvas scales between the two.
//
// Draw order. Canvases by sort order (then scene order); inside a canvas, a parent before its
// children and earlier siblings before later ones. The element drawn last is the topmost.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/util/event.h"

namespace Platform {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // pivot offset from the anchor reference point
    glm::vec2 sizeDelta{100.0f};       // size beyond the anchors' span

    // This rect placed inside `parent`.
    UiRect RectIn(const UiRect& parent) const;
    // This rect on a canvas of `canvasSize`, through every RectTransform above it.
    UiRect ComputeRect(glm::vec2 canvasSize) const;
    // This rect on its own canvas (the Canvas above it, or the screen when none).
    UiRect CanvasRect() const;

    // Anchors at the parent's corners with no extra size: the rect fills its parent.
    void Stretch();
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min, anchorMax = max; }
};

// Root of a UI tree. Its canvas size keeps the reference resolution's aspect fitted to the screen.
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    int sortOrder = 0;

    glm::vec2 CanvasSize() const;    // in canvas units
    float ScaleFactor() const;       // screen pixels per canvas unit
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
};

// Fades and gates a subtree: alpha multiplies through nested groups, a false interactable or
// blocksRaycasts anywhere above an element switches that off for it.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Something drawn on the canvas.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    float EffectiveAlpha() const;  // color.a times every CanvasGroup alpha above
};

class Image final : public Graphic {
public:
    std::string sprite;      // resource path of a PNG ("UI/Sprites/Panel"); empty draws a plain rect
    bool sliced = false;     // nine-slice the sprite with `sliceBorder` corners kept unscaled
    float sliceBorder = 16;  // in sprite pixels and canvas units alike
    float cornerRadius = 0;  // rounded corners for plain rects, in canvas units
    float fillAmount = 1;    // the share drawn, from the left edge (0..1); sliced sprites always draw whole
};

// A flat pie of equal coloured sectors inside the rect (largest circle that fits), for emblems.
class PieGraphic final : public Graphic {
public:
    PieGraphic() { raycastTarget = false; }

    std::vector<glm::vec4> sectorColors;  // counter-clockwise from `startDegrees`
    float startDegrees = 90.0f;
    float gapDegrees = 4.0f;   // empty wedge between neighbours
    float innerRadius = 0.0f;  // fraction of the radius left hollow
};

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One stretch of text with one look, after the rich-text tags are read.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool bold = false;
};

class Text final : public Graphic {
public:
    // Labels let the pointer through unless told otherwise, so a button's label never steals its tap.
    Text() { raycastTarget = false; }

    std::string text;  // may carry <color=#RRGGBB[AA]>/<color=name> and <b> tags
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;
    bool richText = true;
    bool bold = false;  // every run bold, so a text that will be translated carries no tags
    // When above 0, a text that does not fit its box at fontSize is drawn at the largest size down
    // to this one that fits, so a longer translation shrinks instead of spilling out.
    float minFontSize = 0;

    // The text cut into runs; untagged runs take `color`. Unknown or broken tags stay as text.
    std::vector<TextRun> Runs() const;
    std::vector<TextRun> RunsIn(glm::vec4 baseColor) const;  // the same, untagged runs in `baseColor`
};

// Reads rich-text tags. Exposed for tests and for anything that measures text.
std::vector<TextRun> ParseRichText(const std::string& text, glm::vec4 baseColor);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...). False when unknown.
bool ParseColor(const std::string& text, glm::vec4& out);

// Base of everything that takes pointer input. The state tints the Graphic on the same object.
class Selectable : public Component {
public:
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsPressed() const { return pressed; }
    bool IsHovered() const { return hovered; }
    // interactable here and in every CanvasGroup above, object active and component enabled.
    bool IsInteractable() const;
    glm::vec4 CurrentTint() const;

    // Pointer callbacks from the dispatcher, in canvas units of this element's canvas.
    virtual void OnPointerDown(glm::vec2 canvasPoint);
    virtual void OnPointerDrag(glm::vec2 canvasPoint);
    virtual void OnPointerUp(glm::vec2 canvasPoint, bool inside);
    virtual void OnPointerEnter() { hovered = true; }
    virtual void OnPointerExit() { hovered = false; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool pressed = false;
    bool hovered = false;
};

class Button final : public Selectable {
public:
    Sink<> OnClick() { return onClick; }
    void Click() { onClick.Invoke(); }  // a click made by code, as a tap inside would make it

    void OnPointerUp(glm::vec2 canvasPoint, bool inside) override;
private:
    Event<> onClick;
};

class Toggle final : public Selectable {
public:
    Sink<bool> OnValueChanged() { return onValueChanged; }
    GameObject* graphic = nullptr;  // shown while on (the check mark); optional

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);  // raises onValueChanged on a change
    void SetIsOnWithoutNotify(bool value);

    void OnPointerUp(glm::vec2 canvasPoint, bool inside) override;

private:
    void Refresh();
    bool isOn = false;
    Event<bool> onValueChanged;
};

class Slider final : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Sink<float> OnValueChanged() { return onValueChanged; }
    RectTransform* fillRect = nullptr;  // stretched from the left to the value; optional

    float Value() const { return value; }
    float NormalizedValue() const;
    void SetValue(float v);  // clamped (and rounded with wholeNumbers); raises onValueChanged on a change
    void SetValueWithoutNotify(float v);

    void OnPointerDown(glm::vec2 canvasPoint) override;
    void OnPointerDrag(glm::vec2 canvasPoint) override;

private:
    void SetFromPoint(glm::vec2 canvasPoint);
    void Refresh();
    float value = 0.0f;
    Event<float> onValueChanged;
};

// Keeps its RectTransform inside the screen's safe area (anchors follow Screen::SafeArea()).
class SafeArea final : public Component {
protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

// ---- Pointer dispatch ----------------------------------------------------------------------------
// The input layer feeds screen points here first; a true result means the UI took the pointer and
// it must not become a game tap, drag or swipe.

struct UiHit {
    Graphic* target = nullptr;         // topmost raycast target under the point
    Selectable* selectable = nullptr;  // the interactable element that receives it (may be none)
    Canvas* canvas = nullptr;
};

// Topmost raycast target under `screenPoint` over every loaded scene; empty when none.
UiHit UiRaycast(glm::vec2 screenPoint);
// True when a raycast target of the UI lies under `screenPoint`.
bool UiHitTest(glm::vec2 screenPoint);

class UiPointer {
public:
    // Each returns true when the UI consumed the event. A press the UI took keeps the pointer
    // until release: its moves and its release are consumed as well.
    static bool Down(glm::vec2 screenPoint);
    static bool Move(glm::vec2 screenPoint);
    static bool Up(glm::vec2 screenPoint);
    // Drops any press and hover (scene change, focus loss).
    static void Reset();
    // Called by a Selectable going away so no dangling press remains.
    static void Forget(const Selectable* selectable);
};

}  // namespace Platform
