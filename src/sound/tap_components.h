#pragma once
// Components that give buttons and toggles their tap sound and haptic through GameSounds.

#include <optional>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "sound/game_sounds.h"

namespace Corvid::Sounds {

// Plays the tap (its override, or the settings' tap) and the tap haptic when told to.
class TapSound : public Platform::Component, public Platform::InjectedByMethod<TapSound> {
public:
    std::optional<Audio> overrideSound;  // authored; none plays the settings' tap

    void Inject(GameSounds& value) { gameSounds = &value; }
    void Tap();

private:
    GameSounds* gameSounds = nullptr;
};

// The tap on every click of the button on its object.
class TapSoundButton final : public TapSound {
protected:
    void Start() override;
    void OnDestroy() override { click.Disconnect(); }

private:
    Platform::Connection click;
};

// The tap on every value change of the toggle on its object.
class TapSoundToggle final : public TapSound {
protected:
    void Start() override;
    void OnDestroy() override { valueChanged.Disconnect(); }

private:
    Platform::Connection valueChanged;
};

// A haptic on every click of the button on its object; the kinds differ in what they play.
class TapVibrationButton : public Platform::Component, public Platform::InjectedByMethod<TapVibrationButton> {
public:
    void Inject(GameSounds& value) { gameSounds = &value; }

protected:
    void Awake() override;
    void OnDestroy() override { click.Disconnect(); }
    virtual void Vibrate(GameSounds& sounds) = 0;

private:
    GameSounds* gameSounds = nullptr;
    Platform::Connection click;
};

class PresetVibrationButton final : public TapVibrationButton {
public:
    HapticType preset = HapticType::Selection;  // authored

protected:
    void Vibrate(GameSounds& sounds) override { sounds.Haptic(preset); }
};

class ConfigurableVibrationButton final : public TapVibrationButton {
public:
    Vibration vibration;  // authored

protected:
    void Vibrate(GameSounds& sounds) override { sounds.Haptic(vibration); }
};

class ContinuousVibrationButton final : public TapVibrationButton {
public:
    ContinuousVibration vibration;  // authored

protected:
    void Vibrate(GameSounds& sounds) override { sounds.Haptic(vibration); }
};

class AdvancedVibrationButton final : public TapVibrationButton {
public:
    AdvancedVibration vibration;  // authored

protected:
    void Vibrate(GameSounds& sounds) override { sounds.Haptic(vibration); }
};

}  // namespace Corvid::Sounds
