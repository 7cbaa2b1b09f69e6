#pragma once
// One walk over every canvas in draw order, shared by hit testing and drawing so both agree on
// what is on top.

#include <functional>

#include "platform/canvas/canvas.h"

namespace Platform {

struct UiElement {
    Graphic* graphic;
    Canvas* canvas;
    UiRect rect;        // canvas units, as drawn: the laid-out rect under every scale above
    glm::vec2 scale;    // local scales multiplied from the canvas down (positive)
    float alpha;        // every CanvasGroup alpha above, times the graphic's own
    bool raycastable;   // no CanvasGroup above blocks raycasts
};

// Root canvases (no Canvas above them) of every loaded scene, persistent objects included, in
// draw order; then each tree parent first, siblings in order. Inactive objects and disabled
// graphics are skipped. Layout ignores scale; then each RectTransform's local scale shrinks or
// grows its rect about its pivot, together with everything under it, so a scale animation shows
// and catches the pointer where it is seen. A subtree scaled to nothing is skipped.
void WalkCanvases(const std::function<void(const UiElement&)>& visit);

// What the renderer needs of one element: its rectangle in logical screen pixels with the origin
// at the bottom-left, the colour to draw with, and screen pixels per canvas unit.
struct UiDrawItem {
    const Graphic* graphic;
    UiRect screenRect;
    glm::vec4 color;
    float scale;                   // screen pixels per canvas unit
    glm::vec2 objectScale{1.0f};   // the element's own and its parents' scale, already in screenRect
};
std::vector<UiDrawItem> CollectUiDraws();
void CollectUiDraws(std::vector<UiDrawItem>& items);  // into `items`, emptied first: no allocation once it is big enough

}  // namespace Platform
