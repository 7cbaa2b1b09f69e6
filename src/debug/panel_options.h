#pragma once
// The debug panel's own options, added at start-up: "Time Scale", "Panel alpha" and "Visible debug button".

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "debug/view_parameters.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

class PanelOptions final : public IModuleInitializer, public Platform::InjectedByMethod<PanelOptions> {
public:
    static constexpr float MinTimeScale = 0.1f;  // the slowest clock the "Time Scale" slider allows

    void Inject(DebugOptions::DebugOptionsRouter& router, Platform::FrameTime& time, DebugPanelAlphaController& alpha,
                DebugButtonVisibilityController& button) {
        this->router = &router;
        this->time = &time;
        this->alpha = &alpha;
        this->button = &button;
    }
    void Prepare() override;

private:
    DebugOptions::DebugOptionsRouter* router = nullptr;
    Platform::FrameTime* time = nullptr;
    DebugPanelAlphaController* alpha = nullptr;
    DebugButtonVisibilityController* button = nullptr;
};

}  // namespace Corvid::DebugPanel
