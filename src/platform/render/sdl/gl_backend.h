#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core context. The logical screen covers
// the whole window (in drawable pixels, so HiDPI displays get full resolution). The quality level
// decides how: straight into the window, or into a picture of its own (multisampled, smaller) that
// is resolved and scaled up into the window. A screenshot draws the last frame again the same way
// into an off-screen framebuffer of the window's size and reads that, since the window's buffers
// are not readable once swapped; the frame passed to Render must therefore outlive the next
// screenshot (FrameRenderer keeps it).

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/backend.h"
#include "platform/render/quality.h"
#include "platform/render/screen.h"

namespace Platform {

struct WindowOptions {
    std::string title = "splotter";
    // Window size in screen points; zero fits the logical screen to the display.
    int width = 0;
    int height = 0;
    bool hidden = false;
    // Samples per pixel for the first frames (until a quality level is applied) and for screenshots; 0: none.
    int multisamples = 4;
    // Safe-area insets in window points, standing in for a phone's notch and gesture bar; none
    // given: SPLOTTER_SAFE_AREA="top,bottom[,left,right]", else none.
    std::optional<SafeInsets> safeInsets;
};

SafeInsets SafeInsetsFromEnvironment();

class GlRenderBackend final : public IRenderBackend, public IQualityTarget {
public:
    // Opens the window and the context; nullptr (with the reason logged) when either fails.
    static std::unique_ptr<GlRenderBackend> Create(const WindowOptions& options);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    bool Draws() const override { return true; }
    void Render(const RenderFrame& frame) override;
    bool SaveScreenshot(const std::filesystem::path& path) override;
    // Until told otherwise the window draws at High (the options' samples, full scale).
    void ApplyQuality(const QualityLevel& level) override;

    // Hands every pending SDL event to `handler` after the window's own handling (resize updates
    // the logical screen). False once the window was asked to close.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
    SDL_Window* Window() const;

private:
    struct State;
    explicit GlRenderBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace Platform
