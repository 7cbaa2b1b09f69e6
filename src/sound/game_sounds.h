#pragma once
// GameSounds: the calls buttons and game code make (tap, play, haptic). Its initialisation applies
// the settings asset: the master levels, then the three stored switches with the platform's defaults.
// A game derives from it to add its own sounds.

#include <random>

#include "core/core.h"
#include "platform/audio.h"
#include "platform/di.h"
#include "sound/sound_settings.h"
#include "sound/sounds.h"
#include "sound/vibrations.h"

namespace Corvid::Sounds {

class GameSounds : public Platform::IInitializable {
public:
    GameSounds(ISounds& sounds, IVibrations& vibrations, const SoundSettings& settings, const Corvid::AppEnvironment& environment);

    void Initialize() override;

    // The override, or the settings' tap when none is given; then the tap haptic.
    void Tap(const Audio* overrideSound = nullptr);
    void Play(const Audio& audio);  // its level and a random pitch from its range, at once, whole
    void Play(std::shared_ptr<Platform::AudioClip> clip);
    void Play(const Music& music);
    void Haptic(HapticType preset);
    void Haptic(const Vibration& vibration);
    void Haptic(const ContinuousVibration& vibration);
    void Haptic(const AdvancedVibration& vibration);

protected:
    ISounds& sounds;
    IVibrations& vibrations;
    const SoundSettings& settings;

private:
    const Corvid::AppEnvironment& environment;
    std::minstd_rand random{std::random_device{}()};
};

}  // namespace Corvid::Sounds
