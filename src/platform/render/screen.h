#pragma once
// Screen points are logical pixels with the origin at the bottom-left and y up.
//
// The logical screen the game sees: a portrait 720x1280 surface whatever the window's size, fitted
// into the window with letter-boxing. The window backend tells it the window's and the drawable's
// sizes; everyone else reads logical sizes and converts window points through it.

#include <glm/glm.hpp>

namespace Platform {

struct ScreenViewport {
    glm::ivec2 offset{0};  // in drawable pixels, from the window's bottom-left
    glm::ivec2 size{0};    // in drawable pixels
};

class Screen {
public:
    static constexpr glm::vec2 LogicalSize{720.0f, 1280.0f};

    static float Width() { return LogicalSize.x; }
    static float Height() { return LogicalSize.y; }
    static float Dpi();
    // Safe area in logical screen pixels (x, y, width, height from the bottom-left). The whole screen on desktop.
    static glm::vec4 SafeArea();
    static void SetSafeArea(glm::vec4 area);

    // Called by the window backend on creation and on every resize.
    static void SetWindow(glm::ivec2 windowSize, glm::ivec2 drawableSize, float dpi);
    static glm::ivec2 WindowSize();
    static glm::ivec2 DrawableSize();
    // The letter-boxed rectangle the logical screen occupies in the drawable.
    static ScreenViewport Viewport();
    // Window point (window pixels, top-left origin, as SDL reports them) to a logical screen point
    // (origin bottom-left, y up, like every screen point of the game); points on the bars fall
    // outside [0, size].
    static glm::vec2 WindowToScreen(glm::vec2 windowPoint);

    // The largest rectangle of the logical aspect that fits `area`, centred.
    static ScreenViewport FitLetterbox(glm::ivec2 area);
};

}  // namespace Platform
