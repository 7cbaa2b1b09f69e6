#pragma once
// The scene side of the sounds: the object made from the template "Sounds" carries the music source,
// the mixer both kinds of sound play through, and the template of one-shot sound objects.

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace Corvid::Sounds {

inline constexpr const char* MusicParameter = "music";  // the mixer parameter of the music
inline constexpr const char* SoundParameter = "sound";  // the mixer parameter of every effect

class SoundsView final : public Platform::Component {
public:
    std::string soundPrefab;                     // authored: template of one one-shot sound object
    Platform::AudioSource* audioSource = nullptr;  // authored: the music source
    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();

protected:
    void Awake() override;  // the music source plays through the mixer's "music"
};

// One effect on its own short-lived object: it destroys itself once its source stops or its time is
// up, which is how an effect is cut off before the clip ends.
class SoundObject final : public Platform::Component {
public:
    Platform::AudioSource* source = nullptr;  // authored

    // Plays `clip` after `delay` seconds for `duration` seconds (negative or past the clip: all of it).
    void Play(const Platform::FrameTime& time, std::shared_ptr<Platform::AudioClip> clip, float volume, float pitch,
              float delay, float duration);
    float RemainingTime() const { return remainingTime; }

protected:
    void Update() override;

private:
    const Platform::FrameTime* frameTime = nullptr;
    float remainingTime = 0.0f;  // seconds still to play, the delay included
};

}  // namespace Corvid::Sounds
