#pragma once
// The one interface the frame loop draws through. The OpenGL backend lives in its own library
// (render/sdl/) so headless builds carry no window or GL.

#include <filesystem>

#include "platform/render/frame.h"

namespace Platform {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // False for a backend that draws nothing: the loop then skips gathering the frame entirely.
    virtual bool Draws() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // Writes the last rendered frame as a PNG; false (with a logged reason) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
};

class HeadlessRenderBackend final : public IRenderBackend {
public:
    bool Draws() const override { return false; }
    void Render(const RenderFrame&) override {}
    bool SaveScreenshot(const std::filesystem::path& path) override;
};

// Gathers and draws the current engine's frame when the backend draws.
class FrameRenderer {
public:
    explicit FrameRenderer(IRenderBackend& backend) : backend(backend) {}
    void Render();
    const RenderFrame& LastFrame() const { return frame; }

private:
    IRenderBackend& backend;
    RenderFrame frame;  // reused so a frame allocates nothing once warmed up
};

}  // namespace Platform
