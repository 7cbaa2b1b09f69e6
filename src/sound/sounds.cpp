/*
 * Plays the music track and the one-shot effects, and turns the switches, master levels and mute
 * depth into two mixer parameters. ApplyMixer() is the one place that writes those parameters.
 * ApplySettings() has to run before the switches work: until then both read as off, setting them
 * does nothing and no effect plays.
 */
#include "sound/sounds.h"

#include <algorithm>

#include "platform/log.h"

namespace Corvid::Sounds {
namespace {

// Linear in decibels, not in amplitude: 1 gives 0 dB, 0.5 gives -40 and 0 gives -80. Levels
// outside 0..1 are clamped first.
float LevelToDecibels(float level) { return (1.0f - std::clamp(level, 0.0f, 1.0f)) * SilentDecibels; }

}  // namespace

Sounds::Sounds(SoundsView& view, Platform::TemplateBuilder& templates, Platform::PreferenceStore& store,
               const Platform::FrameTime& time)
    : view(view), templates(templates), store(store), time(time), musicSource(view.audioSource), mixer(view.mixer) {}

bool Sounds::SoundsEnabled() const { return soundValue && soundValue->Value(); }
void Sounds::SoundsEnabled(bool enabled) {
    if (soundValue) soundValue->SetValue(enabled);
}
bool Sounds::MusicEnabled() const { return musicValue && musicValue->Value(); }
void Sounds::MusicEnabled(bool enabled) {
    if (musicValue) musicValue->SetValue(enabled);
}

// Starts the track even while music is off or muted; the mixer keeps it silent, so switching music
// on makes the running track audible.
void Sounds::PlayTheme(std::shared_ptr<Platform::AudioClip> clip, float volume) {
    if (!musicSource) return;
    musicSource->clip = std::move(clip);
    musicSource->volume = volume;
    musicSource->Play();
}

void Sounds::PlaySound(std::shared_ptr<Platform::AudioClip> clip, float volume, float pitch, float delay, float duration) {
    // While muted the effect would play silent; making no object is the same to the ear and cheaper.
    if (!clip || !SoundsEnabled() || IsMuted()) return;
    auto& object = templates.Instantiate(std::string_view(view.soundPrefab), *view.Owner().OwnerScene(), &view.Owner());
    auto* sound = object.GetComponent<SoundObject>();
    if (!sound || !sound->source) {
        // The clone is already in the scene, and without a usable SoundObject nothing else would
        // remove it.
        object.Destroy();
        Platform::Log::Error("The sound template " + view.soundPrefab + " has no SoundObject with a source");
        return;
    }
    sound->source->mixer = mixer;
    sound->source->mixerParameter = SoundParameter;
    sound->Play(time, std::move(clip), volume, pitch, delay, duration);
}

void Sounds::Mute() {
    // Only the step from 0 to 1 changes the mixer; deeper calls just count. Two mutes therefore
    // need two unmutes before sound returns.
    if (muteDepth++ == 0) ApplyMixer();
}

void Sounds::Unmute() {
    if (muteDepth == 0) return;  // an unmatched unmute must not undo someone else's mute
    if (--muteDepth == 0) ApplyMixer();
}

void Sounds::ApplySettings(bool music, bool sound) {
    // The callback can run while soundValue is still null, which SoundsEnabled() reads as off.
    musicValue = std::make_unique<Utils::LocalStoredValue<bool>>(store, "music", [this](const bool&) { ApplyMixer(); }, music);
    soundValue = std::make_unique<Utils::LocalStoredValue<bool>>(store, "sound", [this](const bool&) { ApplyMixer(); }, sound);
    // A switch reports its restored value from inside its constructor, before it is ours to read.
    ApplyMixer();
}

void Sounds::SetMasterVolume(float musicLevel, float soundsLevel) {
    musicVolume = LevelToDecibels(musicLevel);
    soundsVolume = LevelToDecibels(soundsLevel);
    ApplyMixer();
}

void Sounds::ApplyMixer() {
    if (!mixer) return;
    mixer->SetFloat(MusicParameter, MusicEnabled() && !IsMuted() ? musicVolume : SilentDecibels);
    mixer->SetFloat(SoundParameter, SoundsEnabled() && !IsMuted() ? soundsVolume : SilentDecibels);
}

}  // namespace Corvid::Sounds
