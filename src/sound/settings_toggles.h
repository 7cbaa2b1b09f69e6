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
    bool inverted = true;  // authored

    virtual SettingsType Type() const = 0;
    bool State() const { return InitialState(); }  // the switch as it is now

protected:
    void Start() override;
    void OnDestroy() override { valueChanged.Disconnect(); }

    virtual bool InitialState() const = 0;
    virtual void UpdateSettingsInternal(bool state) = 0;

    Platform::SignalBus* signalBus = nullptr;

private:
    void OnToggle(bool value);

    Platform::Connection valueChanged;
};

class SoundSettingsToggle final : public SettingsToggle, public Platform::InjectedByMethod<SoundSettingsToggle> {
public:
    void Inject(ISounds& value, Platform::SignalBus& bus) {
        sounds = &value;
        signalBus = &bus;
    }
    SettingsType Type() const override { return SettingsType::Sound; }

protected:
    bool InitialState() const override { return sounds->SoundsEnabled(); }
    void UpdateSettingsInternal(bool state) override { sounds->SoundsEnabled(state); }

private:
    ISounds* sounds = nullptr;
};

class MusicSettingsToggle final : public SettingsToggle, public Platform::InjectedByMethod<MusicSettingsToggle> {
public:
    void Inject(ISounds& value, Platform::SignalBus& bus) {
        sounds = &value;
        signalBus = &bus;
    }
    SettingsType Type() const override { return SettingsType::Music; }

protected:
    bool InitialState() const override { return sounds->MusicEnabled(); }
    void UpdateSettingsInternal(bool state) override { sounds->MusicEnabled(state); }

private:
    ISounds* sounds = nullptr;
};

class VibroSettingsToggle final : public SettingsToggle, public Platform::InjectedByMethod<VibroSettingsToggle> {
public:
    void Inject(IVibrations& value, Platform::SignalBus& bus) {
        vibrations = &value;
        signalBus = &bus;
    }
    SettingsType Type() const override { return SettingsType::Vibration; }

protected:
    bool InitialState() const override { return vibrations->Enabled(); }
    void UpdateSettingsInternal(bool state) override { vibrations->Enabled(state); }

private:
    IVibrations* vibrations = nullptr;
};

}  // namespace Corvid::Sounds
