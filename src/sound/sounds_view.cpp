/*
 * Starts one-shot effects and counts them down each frame until their objects destroy themselves,
 * and routes the music source through the mixer.
 */
#include "sound/sounds_view.h"

#include <algorithm>

namespace Corvid::Sounds {

void SoundsView::Awake() {
    if (!audioSource) return;
    audioSource->mixer = mixer;
    audioSource->mixerParameter = MusicParameter;
}

void SoundObject::Play(const Platform::FrameTime& time, std::shared_ptr<Platform::AudioClip> clip, float volume,
                       float pitch, float delay, float duration) {
    frameTime = &time;
    float length = clip->Length() / Platform::ClampPitch(pitch);  // a higher pitch ends sooner
    // With a length of 1.5 s and a delay of 0.5 s, a duration of 1 gives 1.5 s, while -1 or 5
    // gives 2 s.
    remainingTime = std::max(0.0f, delay) + (duration < 0.0f || duration > length ? length : duration);
    source->clip = std::move(clip);
    source->volume = volume;
    source->pitch = pitch;
    source->loop = false;
    source->PlayDelayed(delay);
}

void SoundObject::Update() {
    // Without a Play() there is no frame time, so an unplayed object is left alone.
    if (!source || !frameTime) return;
    // Sound runs in real time, like the sources themselves.
    if (source->IsPlaying() && remainingTime > 0.0f) remainingTime -= frameTime->unscaledDeltaTime;
    if (!source->IsPlaying() || remainingTime <= 0.0f) Owner().Destroy();
}

}  // namespace Corvid::Sounds
