/*
 * Draws one settings switch as a sprite and a label. Start reads the state directly once; after
 * that SettingsChanged delivers it, and shownOn keeps it so that a language switch can redraw the
 * label without asking the service. Inject has to run before Start, which uses the injected
 * pointers unchecked.
 */
#include "sound/localized_settings_toggle.h"

namespace Corvid::Sounds {

void LocalizedSettingsToggle::Inject(Localization::L10n& givenL10n, Platform::SignalBus& givenBus, ISounds& givenSounds,
                                     IVibrations& givenVibrations) {
    l10n = &givenL10n;
    bus = &givenBus;
    sounds = &givenSounds;
    vibrations = &givenVibrations;
}

void LocalizedSettingsToggle::Start() {
    Show(CurrentState());
    settingsChanged = bus->Subscribe<SettingsChanged>([this](const SettingsChanged& changed) {
        if (changed.type == settingsType) Show(changed.state);
    });
    languageSwitched = bus->Subscribe<Localization::LocalizationSwitched>([this] { Show(shownOn); });
}

void LocalizedSettingsToggle::OnDestroy() {
    settingsChanged.Disconnect();
    languageSwitched.Disconnect();
}

bool LocalizedSettingsToggle::CurrentState() const {
    switch (settingsType) {
        case SettingsType::Sound: return sounds->SoundsEnabled();
        case SettingsType::Music: return sounds->MusicEnabled();
        case SettingsType::Vibration: return vibrations->Enabled();
        default: break;
    }
    // A switch of another module: its toggle on this object knows it.
    auto* toggle = Owner().GetComponent<SettingsToggle>();
    // No SettingsToggle on the object, or one of another type, counts as off until a matching
    // SettingsChanged arrives.
    return toggle && toggle->Type() == settingsType && toggle->State();
}

void LocalizedSettingsToggle::Show(bool on) {
    shownOn = on;
    // Image and label are each optional, so a picture-only or text-only look works.
    if (image) image->sprite = on ? onImage : offImage;
    if (label) label->text = l10n->Localize(on ? onTextKey : offTextKey);
}

}  // namespace Corvid::Sounds
