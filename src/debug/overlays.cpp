/*
 * Fills the overlays' labels: the frame rate again and again from Update, the device information
 * once in Start.
 */
#include "debug/overlays.h"

#include <fmt/format.h>

namespace Corvid::DebugPanel {

void FpsPanel::InjectMore(Platform::DiContainer& container) { time = container.TryResolve<Platform::FrameTime>(); }

void FpsPanel::Update() {
    // While the target is hidden the count stands still and later goes on from where it stopped.
    if (!time || !label || (target && !target->ActiveInHierarchy())) return;
    elapsed += time->unscaledDeltaTime;
    ++frames;
    if (elapsed < 0.5f) return;
    // Divides by the time really elapsed: 30 frames in 0.5 s give 60.
    label->text = fmt::format("FPS: {0:.0f}", static_cast<float>(frames) / elapsed);
    elapsed = 0.0f;
    frames = 0;
}

void DeviceInfoPanel::InjectMore(Platform::DiContainer& container) {
    application = container.TryResolve<Platform::Application>();
}

void DeviceInfoPanel::Start() {
    if (label && application && environment) {
        auto platform = environment->platform == PlatformType::Android ? "Android"
                        : environment->platform == PlatformType::IOS   ? "iOS"
                                                                       : "Editor";
        label->text = fmt::format("{0} v{1}\nAPI {2}  {3}", platform, application->version, application->androidApiLevel,
                                  application->systemLanguage);
    }
    // The base Start registers the overlay with its controller; without this call the switch would
    // not reach it.
    DebugOverlay::Start();
}

}  // namespace Corvid::DebugPanel
