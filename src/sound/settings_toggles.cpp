/*
 * Shows a switch on its toggle, and writes each change back before announcing it.
 */
#include "sound/settings_toggles.h"

#include "platform/log.h"

namespace Corvid::Sounds {

void SettingsToggle::Start() {
    auto* toggle = Owner().GetComponent<Platform::Toggle>();
    if (!toggle) {
        Platform::Log::Error("A settings toggle on " + Owner().Name() + " has no Toggle on its object");
        return;
    }
    // `!=` flips only when inverted: a switch that is on gives true != true, so the toggle shows
    // false.
    toggle->SetIsOnWithoutNotify(InitialState() != inverted);
    valueChanged = toggle->OnValueChanged().Subscribe([this](bool value) { OnToggle(value); });
}

void SettingsToggle::OnToggle(bool value) {
    bool state = value != inverted;
    UpdateSettingsInternal(state);
    if (signalBus) signalBus->Fire(SettingsChanged{Type(), state});
}

}  // namespace Corvid::Sounds
