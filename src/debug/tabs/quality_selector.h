#pragma once
// The quality tab: steps through the engine's quality levels and applies one.

#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace Corvid::DebugPanel {

// Quality selector. There is no drop-down on the canvas: the next button steps through the engine's
// levels (starting at the one in use) and the apply button chooses the one shown.
class QualityDebug final : public Platform::Component, public Platform::InjectedByMethod<QualityDebug> {
public:
    Platform::Text* selectedLabel = nullptr;
    Platform::Button* nextButton = nullptr;
    Platform::Button* applyButton = nullptr;

    void Inject(Platform::QualitySettings& quality) { this->quality = &quality; }
    int Selected() const { return selected; }
    void SelectNext();
    void Apply();

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    void Show();

    Platform::QualitySettings* quality = nullptr;
    int selected = 0;
    std::vector<Platform::Connection> clicks;
};

}  // namespace Corvid::DebugPanel
