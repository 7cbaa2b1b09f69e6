/*
 * Gathers a frame and passes it on only when the backend draws; a headless screenshot request just
 * logs a warning and fails.
 */
#include "platform/render/backend.h"

#include "platform/log/log.h"

namespace Platform {

bool HeadlessRenderBackend::SaveScreenshot(const std::filesystem::path& path) {
    Log::Warning("No screenshot in a headless run: nothing is drawn (" + path.string() + " not written)");
    return false;
}

void FrameRenderer::Render() {
    if (!backend.Draws()) return;
    BuildRenderFrame(frame);
    backend.Render(frame);
}

}  // namespace Platform
