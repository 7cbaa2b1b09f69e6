#pragma once
// The look of one settings switch in the player's language: a picture and a label for "on" (the
// switch enabled: sounds, music or vibrations) and for "off". It follows the switch, not the toggle
// it sits beside, so an inverted (mute-style) toggle still shows the switch as it is. Refreshed when
// it starts, on SettingsChanged of its own type and on every language switch.

#include <string>

#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "sound/settings_toggles.h"
#include "sound/sounds.h"
#include "sound/vibrations.h"

namespace Corvid::Sounds {

class LocalizedSettingsToggle final : public Platform::Component, public Platform::InjectedByMethod<LocalizedSettingsToggle> {
public:
    Platform::Image* image = nullptr;         // authored: shows onImage or offImage
    Platform::Text* label = nullptr;          // authored: shows onTextKey's or offTextKey's text
    std::string onImage, offImage;            // sprite paths
    std::string onTextKey, offTextKey;        // kit keys
    SettingsType settingsType = SettingsType::Sound;

    void Inject(Localization::L10n& l10n, Platform::SignalBus& bus, ISounds& sounds, IVibrations& vibrations);

    bool ShowsOn() const { return shownOn; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool CurrentState() const;
    void Show(bool on);

    Localization::L10n* l10n = nullptr;
    Platform::SignalBus* bus = nullptr;
    ISounds* sounds = nullptr;
    IVibrations* vibrations = nullptr;
    bool shownOn = false;
    Platform::Connection settingsChanged;
    Platform::Connection languageSwitched;
};

}  // namespace Corvid::Sounds
