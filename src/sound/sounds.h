#pragma once
// Sounds: one-shot effects on objects cloned from the view's sound template, one music track on the
// view's music source, and the two stored switches "sound" and "music". Both kinds of sound are
// silenced through the mixer parameters "sound" and "music", never by stopping what plays.
//
// Muting (an advertisement on screen) nests and never touches the stored switches: the first Mute()
// silences both parameters, the last Unmute() sets them from the switches again. A program killed
// while muted therefore starts with the player's own switches, and a switch changed while muted takes
// effect on the unmute.

#include <memory>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sound/sounds_view.h"

namespace Corvid::Sounds {

inline constexpr float SilentDecibels = -80.0f;

class ISounds {
public:
    virtual ~ISounds() = default;
    virtual bool SoundsEnabled() const = 0;
    virtual void SoundsEnabled(bool enabled) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual void MusicEnabled(bool enabled) = 0;
    virtual void PlayTheme(std::shared_ptr<Platform::AudioClip> clip, float volume = 1.0f) = 0;
    virtual void PlaySound(std::shared_ptr<Platform::AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                           float delay = 0.0f, float duration = -1.0f) = 0;
    virtual void Mute() = 0;
    virtual void Unmute() = 0;
    // Creates the stored switches with these defaults (first run) and applies what they hold.
    virtual void ApplySettings(bool music, bool sound) = 0;
    // Master levels 0..1 for "on": 1 is 0 dB, 0 is -80 dB.
    virtual void SetMasterVolume(float musicVolume, float soundsVolume) = 0;
};

class Sounds final : public ISounds {
public:
    Sounds(SoundsView& view, Platform::TemplateBuilder& templates, Platform::PreferenceStore& store,
           const Platform::FrameTime& time);

    bool SoundsEnabled() const override;
    void SoundsEnabled(bool enabled) override;
    bool MusicEnabled() const override;
    void MusicEnabled(bool enabled) override;
    void PlayTheme(std::shared_ptr<Platform::AudioClip> clip, float volume = 1.0f) override;
    void PlaySound(std::shared_ptr<Platform::AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                   float delay = 0.0f, float duration = -1.0f) override;
    void Mute() override;
    void Unmute() override;
    void ApplySettings(bool music, bool sound) override;
    void SetMasterVolume(float musicVolume, float soundsVolume) override;

    bool IsMuted() const { return muteDepth > 0; }

private:
    void ApplyMixer();

    SoundsView& view;
    Platform::TemplateBuilder& templates;
    Platform::PreferenceStore& store;
    const Platform::FrameTime& time;
    Platform::AudioSource* musicSource = nullptr;     // the view's
    std::shared_ptr<Platform::AudioMixer> mixer;      // the view's
    std::unique_ptr<Utils::LocalStoredValue<bool>> musicValue;  // "music", from ApplySettings on
    std::unique_ptr<Utils::LocalStoredValue<bool>> soundValue;  // "sound", from ApplySettings on
    int muteDepth = 0;            // Mute() calls not yet matched by Unmute()
    float soundsVolume = 0.0f;    // dB of "sound" while on
    float musicVolume = 0.0f;     // dB of "music" while on
};

}  // namespace Corvid::Sounds
