#pragma once
// Screen points are logical pixels with the origin at the bottom-left and y up.
//
// The logical screen the game sees covers the whole window at every aspect ratio: the 720x1280
// reference grown along the window's longer relative side (720 wide on a tall phone, 1280 high on
// a wide tablet), so it never shrinks below the reference and nothing is letter-boxed. The window
// backend tells it the window's and the drawable's sizes and the safe-area insets the device
// reports; everyone else reads logical sizes and converts window points through it.

#include <glm/glm.hpp>

namespace Platform {

struct ScreenViewport {
    glm::ivec2 offset{0};  // in drawable pixels, from the window's bottom-left
    glm::ivec2 size{0};    // in drawable pixels
};

// How far the unsafe strips (notch, rounded corners, gesture bar) reach in from each edge.
struct SafeInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

class Screen {
public:
    static constexpr glm::vec2 ReferenceSize{720.0f, 1280.0f};

    // The logical screen for the current drawable; see the top of this file.
    static glm::vec2 Size();
    static float Width() { return Size().x; }
    static float Height() { return Size().y; }
    static float Dpi();
    // Safe area in logical screen pixels (x, y, width, height from the bottom-left). The whole screen
    // unless the device reports insets.
    static glm::vec4 SafeArea();
    // A safe area in logical pixels at the current size; kept as insets, so it follows a resize.
    static void SetSafeArea(glm::vec4 area);
    // The device's insets in drawable pixels.
    static void SetSafeInsets(SafeInsets drawablePixels);

    // Called by the window backend on creation and on every resize.
    static void SetWindow(glm::ivec2 windowSize, glm::ivec2 drawableSize, float dpi);
    static glm::ivec2 WindowSize();
    static glm::ivec2 DrawableSize();
    // The rectangle the logical screen occupies in the drawable: all of it.
    static ScreenViewport Viewport();
    // Window point (window pixels, top-left origin, as SDL reports them) to a logical screen point
    // (origin bottom-left, y up, like every screen point of the game).
    static glm::vec2 WindowToScreen(glm::vec2 windowPoint);

    // The logical screen for a drawable of `area` pixels.
    static glm::vec2 SizeFor(glm::ivec2 area);
};

// The readers' side of the screen, for code that is given it: bound in every container.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    glm::vec2 Size() const { return Screen::Size(); }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    float Dpi() const { return Screen::Dpi(); }
    glm::vec4 SafeArea() const { return Screen::SafeArea(); }
    ScreenViewport Viewport() const { return Screen::Viewport(); }
};

}  // namespace Platform
