#pragma once
// Settings toggles: an on/off toggle that shows and sets one switch (sound, music, vibrations, or one
// another module adds to the row, as the game's colour-blind mode) and raises SettingsChanged.
// Inverted (the default) shows "on" while the switch is off, as a mute button.

#include "configs/configs.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "sound/sounds.h"
#include "sound/vibrations.h"

namespace Corvid::Sounds {

enum class SettingsType : int { Sound = 0, Music = 1, Vibration = 2, ColourBlind = 3 };
CORVID_CONFIG_ENUM(SettingsType, {SettingsType::Sound, "Sound"}, {SettingsType::Music, "Music"},
                   {SettingsType::Vibration, "Vibration"}, {SettingsType::ColourBlind, "ColourBlind"})

struct SettingsChanged {
    SettingsType type = SettingsType::Sound;
    bool state = false;
};

// Drives the toggle on its own object from the moment it starts.
class SettingsToggle : public Platform::Component {
public:
    // With true, a switch that is on draws the toggle off, and turning the toggle on sets the
    // switch to false. With false, the two agree.
    bool inverted = true;  // authored

    virtual SettingsType Type() const = 0;
    bool State() const { return InitialState(); }  // the switch as it is now

protected:
    void Start() override;
    // The handler captures this, so it must not stay subscribed after the component is destroyed.
    void OnDestroy() override { valueChanged.Disconnect(); }

    virtual bool InitialState() const = 0;
    virtual void UpdateSettingsInternal(bool state) = 0;

    // Set by the derived Inject. While it is null, a change still reaches the switch but no signal
    // is fired.
    Platform::SignalBus* signalBus = nullptr;

private:
    void OnToggle(bool value);

    Platform::Connection valueChanged;
};

// The toggle over one switch of a service: `Get` reads it, `Set` writes it.
template <class Service, SettingsType Kind, bool (Service::*Get)() const, void (Service::*Set)(bool), bool Inverted = true>
class SwitchSettingsToggle final : public SettingsToggle,
                                   public Platform::InjectedByMethod<SwitchSettingsToggle<Service, Kind, Get, Set, Inverted>> {
public:
    SwitchSettingsToggle() { inverted = Inverted; }

    void Inject(Service& value, Platform::SignalBus& bus) {
        service = &value;
        signalBus = &bus;
    }
    SettingsType Type() const override { return Kind; }

protected:
    bool InitialState() const override { return (service->*Get)(); }
    void UpdateSettingsInternal(bool state) override { (service->*Set)(state); }

private:
    Service* service = nullptr;
};

using SoundSettingsToggle = SwitchSettingsToggle<ISounds, SettingsType::Sound, &ISounds::SoundsEnabled, &ISounds::SoundsEnabled>;
using MusicSettingsToggle = SwitchSettingsToggle<ISounds, SettingsType::Music, &ISounds::MusicEnabled, &ISounds::MusicEnabled>;
using VibroSettingsToggle =
    SwitchSettingsToggle<IVibrations, SettingsType::Vibration, &IVibrations::Enabled, &IVibrations::Enabled>;

}  // namespace Corvid::Sounds
