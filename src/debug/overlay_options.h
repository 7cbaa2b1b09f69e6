#pragma once
// The development build's overlay switches, added at start-up: "Visible FPS panel" and
// "Visible device info panel", both off.

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "debug/view_parameters.h"
#include "platform/di.h"

namespace Corvid::DebugPanel {

class OverlayOptions final : public IModuleInitializer, public Platform::InjectedByMethod<OverlayOptions> {
public:
    void Inject(DebugOptions::DebugOptionsRouter& router, FpsPanelVisibilityController& fps,
                DeviceInfoPanelVisibilityController& deviceInfo) {
        this->router = &router;
        this->fps = &fps;
        this->deviceInfo = &deviceInfo;
    }
    void Prepare() override;

private:
    DebugOptions::DebugOptionsRouter* router = nullptr;
    FpsPanelVisibilityController* fps = nullptr;
    DeviceInfoPanelVisibilityController* deviceInfo = nullptr;
};

}  // namespace Corvid::DebugPanel
