#pragma once
// The haptics tab: plays each haptic preset.

#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "sound/sound.h"

namespace Corvid::DebugPanel {

// Haptics tester: a cycling choice of the presets in value order, from None, and a play button.
class HapticsDebug final : public Platform::Component, public Platform::InjectedByMethod<HapticsDebug> {
public:
    Platform::Text* selectedLabel = nullptr;
    Platform::Button* nextButton = nullptr;
    Platform::Button* playButton = nullptr;

    void Inject(Sounds::GameSounds& sounds) { this->sounds = &sounds; }
    Sounds::HapticType Selected() const { return selected; }
    void SelectNext();
    void Play();

protected:
    void Start() override;
    void OnDestroy() override { clicks.clear(); }

private:
    void Show();
    Sounds::GameSounds* sounds = nullptr;
    Sounds::HapticType selected = Sounds::HapticType::None;
    std::vector<Platform::Connection> clicks;
};

}  // namespace Corvid::DebugPanel
