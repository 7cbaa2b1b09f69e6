/*
 * Adds the overlay switches; each one passes its on or off state to a controller through
 * SetNewAlpha.
 */
#include "debug/overlay_options.h"

namespace Corvid::DebugPanel {

void OverlayOptions::Prepare() {
    router->AddSwitch("Visible FPS panel", false, [fps = fps](bool on) { fps->SetNewAlpha(on); });
    router->AddSwitch("Visible device info panel", false, [info = deviceInfo](bool on) { info->SetNewAlpha(on); });
}

}  // namespace Corvid::DebugPanel
