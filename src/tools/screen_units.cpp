/*
 * Converts between density-independent units and pixels through one shared scale, and maps screen
 * points into a rectangle by way of its nearest canvas.
 */
#include "tools/screen_units.h"

#include "platform/canvas.h"
#include "platform/render.h"

namespace Orvane::Tools {

// At 320 dots per inch the scale is 2, so 10 dp become 20 pixels.
float DensityScale(const Platform::ScreenMetrics& screen) { return screen.Dpi() / 160.0f; }

float DpToPixels(const Platform::ScreenMetrics& screen, float dp) { return dp * DensityScale(screen); }

float PixelsToDp(const Platform::ScreenMetrics& screen, float pixels) { return pixels / DensityScale(screen); }

glm::vec2 ScreenToRectPoint(const Platform::RectTransform& rect, glm::vec2 screenPoint) {
    const Platform::Canvas* canvas = nullptr;
    // The walk starts at the rect's own object and stops at the first canvas going up; with none,
    // the point stays in screen units.
    for (auto* object = &rect.Owner(); object && !canvas; object = object->Parent()) canvas = object->GetComponent<Platform::Canvas>();
    auto point = canvas ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
    auto area = rect.CanvasRect();
    // With min 100, size 200 and pivot 0.5 the pivot lies at 200, so a point at 250 gives 50.
    return point - (area.min + area.Size() * rect.pivot);
}

}  // namespace Orvane::Tools
