/*
 * Forwards sound and haptic calls to ISounds and IVibrations, filling in volumes and pitch from
 * the audio descriptions and settings. Initialize pushes the master volumes and the platform's
 * default switches to the two services.
 */
#include "sound/game_sounds.h"

namespace Corvid::Sounds {

GameSounds::GameSounds(ISounds& sounds, IVibrations& vibrations, const SoundSettings& settings,
                       const Corvid::AppEnvironment& environment)
    : sounds(sounds), vibrations(vibrations), settings(settings), environment(environment) {}

void GameSounds::Initialize() {
    sounds.SetMasterVolume(settings.masterMusicVolume, settings.masterSoundsVolume);
    const auto& defaults = settings.CurrentPlatformDefaultSettings(environment.platform);
    sounds.ApplySettings(defaults.musicEnabled, defaults.soundEnabled);
    vibrations.ApplySettings(defaults.vibrationEnabled);
}

void GameSounds::Tap(const Audio* overrideSound) {
    // The override replaces the sound alone; the haptic below still comes from the settings.
    Play(overrideSound ? *overrideSound : settings.tap);
    Haptic(settings.tapVibro);
}

// Pitch draws from the shared generator, so repeated plays of one sound can differ in pitch.
void GameSounds::Play(const Audio& audio) { sounds.PlaySound(audio.clip, audio.volume, audio.Pitch(random)); }
void GameSounds::Play(std::shared_ptr<Platform::AudioClip> clip) { sounds.PlaySound(std::move(clip), 1.0f, 1.0f, 0.0f, -1.0f); }
void GameSounds::Play(const Music& music) { sounds.PlayTheme(music.clip, music.volume); }

void GameSounds::Haptic(HapticType preset) { vibrations.Impact(preset); }
void GameSounds::Haptic(const Vibration& v) { vibrations.Impact(v.intensity, v.sharpness); }
void GameSounds::Haptic(const ContinuousVibration& v) { vibrations.Impact(v.intensity, v.sharpness, v.duration); }
void GameSounds::Haptic(const AdvancedVibration& v) { vibrations.Impact(v); }

}  // namespace Corvid::Sounds
