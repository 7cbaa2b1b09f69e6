#include "debug/panel_options.h"

namespace Corvid::DebugPanel {

void PanelOptions::Prepare() {
    // At least MinTimeScale: a frozen clock would keep the panel that could reset it from ever loading.
    router->AddSlider("Time Scale", MinTimeScale, 3.0f, 1.0f, [time = time](float scale) { time->timeScale = scale; });
    router->AddSlider("Panel alpha", 0.01f, 1.0f, 1.0f, [alpha = alpha](float value) { alpha->SetNewAlpha(value); });
    router->AddSwitch("Visible debug button", true, [button = button](bool on) { button->SetNewAlpha(on); });
}

}  // namespace Corvid::DebugPanel
