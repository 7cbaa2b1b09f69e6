#pragma once
// Screen measures: density-independent pixels and points in a canvas rectangle.

#include <glm/glm.hpp>

namespace Platform {
class RectTransform;
class ScreenMetrics;
}

namespace Orvane::Tools {

// Density-independent pixels, 160 to the inch as on Android; the screen's dots per inch decide.
float DensityScale(const Platform::ScreenMetrics& screen);
float DpToPixels(const Platform::ScreenMetrics& screen, float dp);
float PixelsToDp(const Platform::ScreenMetrics& screen, float pixels);

// A screen point as a point in `rect`, from its pivot, in its canvas's units.
glm::vec2 ScreenToRectPoint(const Platform::RectTransform& rect, glm::vec2 screenPoint);

}  // namespace Orvane::Tools
