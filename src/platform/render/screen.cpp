/*
 * Keeps the window's sizes, DPI and insets in file-level variables shared by the static Screen
 * calls, and works out the logical screen from the drawable size on each request. Insets are
 * stored in drawable pixels and converted at the scale in force when they are read or set, so
 * sizes should be reported before a logical safe area is set.
 */
#include "platform/render/screen.h"

#include <algorithm>

namespace Platform {
namespace {
glm::ivec2 windowSize{720, 1280};
glm::ivec2 drawableSize{720, 1280};
float dpi = 96.0f;
SafeInsets insets;  // drawable pixels
}  // namespace

// A 1080x1920 area gives scale 1.5 and so 720x1280; 1600x1280 gives scale 1 and stays 1600x1280.
// Sides below 1 are raised to 1, so the scale is never zero.
glm::vec2 Screen::SizeFor(glm::ivec2 area) {
    glm::vec2 a = glm::vec2(glm::max(area, glm::ivec2(1)));
    // Whichever side is relatively shorter keeps its reference length; the other grows.
    float scale = std::min(a.x / ReferenceSize.x, a.y / ReferenceSize.y);
    return a / scale;
}

glm::vec2 Screen::Size() { return SizeFor(drawableSize); }

float Screen::Dpi() { return dpi; }

glm::vec4 Screen::SafeArea() {
    glm::vec2 size = Size();
    float toLogical = size.x / float(drawableSize.x);
    float left = insets.left * toLogical, right = insets.right * toLogical;
    float bottom = insets.bottom * toLogical, top = insets.top * toLogical;
    return {left, bottom, std::max(0.0f, size.x - left - right), std::max(0.0f, size.y - bottom - top)};
}

void Screen::SetSafeArea(glm::vec4 area) {
    glm::vec2 size = Size();
    float toDrawable = float(drawableSize.x) / size.x;
    // The rectangle becomes distances from the edges, listed in SafeInsets' order: top, bottom,
    // left, right.
    insets = {(size.y - area.y - area.w) * toDrawable, area.y * toDrawable, area.x * toDrawable, (size.x - area.x - area.z) * toDrawable};
}

void Screen::SetSafeInsets(SafeInsets drawablePixels) {
    auto positive = [](float v) { return std::max(0.0f, v); };
    insets = {positive(drawablePixels.top), positive(drawablePixels.bottom), positive(drawablePixels.left), positive(drawablePixels.right)};
}

void Screen::SetWindow(glm::ivec2 window, glm::ivec2 drawable, float dotsPerInch) {
    windowSize = glm::max(window, glm::ivec2(1));
    drawableSize = glm::max(drawable, glm::ivec2(1));
    dpi = dotsPerInch > 0 ? dotsPerInch : 96.0f;
}

glm::ivec2 Screen::WindowSize() { return windowSize; }
glm::ivec2 Screen::DrawableSize() { return drawableSize; }
ScreenViewport Screen::Viewport() { return {{0, 0}, drawableSize}; }

glm::vec2 Screen::WindowToScreen(glm::vec2 windowPoint) {
    glm::vec2 size = Size();
    glm::vec2 p = windowPoint * (size / glm::vec2(windowSize));  // from the top-left
    return {p.x, size.y - p.y};
}

}  // namespace Platform
