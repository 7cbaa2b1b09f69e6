/*
 * Subscribes to the button or toggle on the same object and turns its events into GameSounds
 * calls, logging an error when that control is absent.
 */
#include "sound/tap_components.h"

#include "platform/log.h"

namespace Corvid::Sounds {

void TapSound::Tap() {
    // Null stands for no override; otherwise the pointer is into this component's own optional.
    if (gameSounds) gameSounds->Tap(overrideSound ? &*overrideSound : nullptr);
}

void TapSoundButton::Start() {
    if (auto* button = Owner().GetComponent<Platform::Button>())
        click = button->OnClick().Subscribe([this] { Tap(); });
    else
        Platform::Log::Error("TapSoundButton on " + Owner().Name() + " has no Button on its object");
}

void TapSoundToggle::Start() {
    if (auto* toggle = Owner().GetComponent<Platform::Toggle>())
        valueChanged = toggle->OnValueChanged().Subscribe([this](bool) { Tap(); });
    else
        Platform::Log::Error("TapSoundToggle on " + Owner().Name() + " has no Toggle on its object");
}

void TapVibrationButton::Awake() {
    // The handler reads gameSounds at click time, so a click before injection does nothing.
    if (auto* button = Owner().GetComponent<Platform::Button>())
        click = button->OnClick().Subscribe([this] {
            if (gameSounds) Vibrate(*gameSounds);
        });
    else
        Platform::Log::Error("A vibration button on " + Owner().Name() + " has no Button on its object");
}

}  // namespace Corvid::Sounds
