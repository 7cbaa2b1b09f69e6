/*
 * Holds the window and drawable sizes as file-level state set through SetWindow, and works out the
 * letter-box from them on every call, so a resize leaves no stale viewport behind.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
glm::ivec2 windowSize{720, 1280};
glm::ivec2 drawableSize{720, 1280};
float dpi = 96.0f;
bool safeAreaSet = false;
glm::vec4 safeArea{0.0f, 0.0f, Screen::LogicalSize.x, Screen::LogicalSize.y};
}  // namespace

float Screen::Dpi() { return dpi; }

glm::vec4 Screen::SafeArea() { return safeAreaSet ? safeArea : glm::vec4(0.0f, 0.0f, LogicalSize.x, LogicalSize.y); }

void Screen::SetSafeArea(glm::vec4 area) {
    safeArea = area;
    safeAreaSet = true;
}

void Screen::SetWindow(glm::ivec2 window, glm::ivec2 drawable, float dotsPerInch) {
    // Sizes are at least 1, which keeps WindowToScreen from dividing by zero.
    windowSize = glm::max(window, glm::ivec2(1));
    drawableSize = glm::max(drawable, glm::ivec2(1));
    dpi = dotsPerInch > 0 ? dotsPerInch : 96.0f;
}

glm::ivec2 Screen::WindowSize() { return windowSize; }
glm::ivec2 Screen::DrawableSize() { return drawableSize; }
ScreenViewport Screen::Viewport() { return FitLetterbox(drawableSize); }

ScreenViewport Screen::FitLetterbox(glm::ivec2 area) {
    area = glm::max(area, glm::ivec2(1));
    // The smaller ratio makes both sides fit: a 1920x1080 area gives 0.84375, so the size is
    // 608x1080 and the offset (656, 0).
    float scale = std::min(float(area.x) / LogicalSize.x, float(area.y) / LogicalSize.y);
    glm::ivec2 size{std::max(1, int(std::lround(LogicalSize.x * scale))), std::max(1, int(std::lround(LogicalSize.y * scale)))};
    size = glm::min(size, area);
    return {(area - size) / 2, size};
}

glm::vec2 Screen::WindowToScreen(glm::vec2 windowPoint) {
    // Window points are in window pixels; the viewport is in drawable pixels (HiDPI may differ).
    glm::vec2 toDrawable = glm::vec2(drawableSize) / glm::vec2(windowSize);
    glm::vec2 p = windowPoint * toDrawable;
    // The flip uses the drawable's height, so it must come after the scaling to drawable pixels.
    p.y = float(drawableSize.y) - p.y;  // now from the bottom, like the viewport's offset
    auto vp = Viewport();
    return (p - glm::vec2(vp.offset)) * (LogicalSize / glm::vec2(vp.size));
}

}  // namespace Platform
