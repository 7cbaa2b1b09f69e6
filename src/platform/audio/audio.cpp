/*
 * Loads clips, plays them through a replaceable sound device and tracks playback in real time. A
 * clip holds a shared future of its decoded data, so loading can return before decoding ends. A
 * source goes from Play through an optional delay to StartVoice, which asks the device for a voice
 * once the clip is decoded; Update, called each frame, retries that, advances the elapsed time,
 * sends gain changes and stops the source at its end. The desktop haptics only write to the log.
 */
#include "platform/audio/audio.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace Platform {
namespace {

SilentAudioDevice silentDevice;
IAudioDevice* device = &silentDevice;
DesktopHaptics desktopHaptics;
IHaptics* haptics = &desktopHaptics;

// Length of a PCM WAV file from its header; 0 when it is not one.
float WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    // Bytes 4 to 7 hold the RIFF size, which is not needed here.
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0.0f;
    uint32_t byteRate = 0;
    char header[8];
    while (in.read(header, 8)) {
        uint32_t size;
        std::memcpy(&size, header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            char fmtChunk[16];
            if (size < 16 || !in.read(fmtChunk, 16)) return 0.0f;
            // The byte rate sits at offset 8 of the fmt chunk, after the format tag, the channel
            // count and the sample rate.
            std::memcpy(&byteRate, fmtChunk + 8, 4);
            // Skips what is left of a longer fmt chunk. RIFF pads odd-sized chunks with one byte,
            // which the size does not count, so a 5-byte chunk takes up 6.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // 352800 data bytes at 176400 bytes a second (44.1 kHz, 16-bit stereo) give 2 seconds.
            return byteRate ? float(size) / float(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0.0f;
}

}  // namespace

// -20 dB gives 0.1. From -80 dB down the result is exactly 0 instead of a faint remainder.
float DecibelsToGain(float decibels) { return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f); }
// A gain of 1e-4 is -80 dB, so the early case meets the floor and also keeps zero and negative
// gains away from the logarithm.
float GainToDecibels(float gain) { return gain <= 1e-4f ? -80.0f : std::max(-80.0f, 20.0f * std::log10(gain)); }
// NaN is tested first because std::clamp would hand it back unchanged.
float ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, MinPitch, MaxPitch); }

// Decodes within the call, so the returned future is already ready.
std::shared_future<DecodedAudio> IAudioDevice::DecodeLater(const std::filesystem::path& file) {
    std::promise<DecodedAudio> decoded;
    DecodedAudio result;
    result.data = Decode(file, result.lengthSeconds);
    decoded.set_value(std::move(result));
    return decoded.get_future().share();
}

IAudioDevice& Audio::Device() { return *device; }
// Null selects the silent device, so Device() has an object to return. The pointer is not owned:
// the caller keeps the device alive while it is set.
void Audio::SetDevice(IAudioDevice* d) { device = d ? d : &silentDevice; }

namespace {
std::shared_future<DecodedAudio> Ready(std::shared_ptr<void> data) {
    std::promise<DecodedAudio> ready;
    // The zero length makes AudioClip::Length fall back to the length given to the constructor.
    ready.set_value({std::move(data), 0.0f});
    return ready.get_future().share();
}
}  // namespace

AudioClip::AudioClip(std::string name, float length, std::shared_ptr<void> deviceData)
    : name(std::move(name)), length(length), decoding(Ready(std::move(deviceData))) {}

AudioClip::AudioClip(std::string name, float length, std::shared_future<DecodedAudio> decoding)
    : name(std::move(name)), length(length), decoding(std::move(decoding)) {}

float AudioClip::Length() const {
    // The decoder's length wins once it is known; until then the constructor's value stands, which
    // for a loaded clip comes from the WAV header.
    if (Decoded() && decoding.get().lengthSeconds > 0.0f) return decoding.get().lengthSeconds;
    return length;
}

// A zero timeout only polls, so this can be called every frame.
bool AudioClip::Decoded() const { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

void AudioClip::AwaitDecode() const { decoding.wait(); }

const std::shared_ptr<void>& AudioClip::DeviceData() const {
    // Returned by reference while decoding is pending, so it has to outlive the call.
    static const std::shared_ptr<void> none;
    return Decoded() ? decoding.get().data : none;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    if (!Engine::HasCurrent()) return nullptr;
    auto& resources = Engine::Current().GetResources();
    std::optional<std::filesystem::path> file;
    // The path is tried as given first, then with each extension; the first match wins.
    for (const char* ext : {"", ".wav", ".ogg"})
        if (!file) file = resources.Find(resourcePath + ext);
    if (!file) {
        Log::Warning("Audio clip not found: " + resourcePath);
        return nullptr;
    }
    return std::make_shared<AudioClip>(resourcePath, WavLength(*file), Audio::Device().DecodeLater(*file));
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::Gain(const std::string& parameter) const {
    // An unknown parameter leaves 0 dB, a gain of 1, so the sound passes unchanged.
    float db = 0.0f;
    GetFloat(parameter, db);
    return DecibelsToGain(db);
}

// ---- AudioSource ---------------------------------------------------------------------------------

void AudioSource::Start() {
    if (playOnAwake && !playing) Play();
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    // Only the volume is clamped: a mixer parameter at +6 dB about doubles the result.
    if (mixer && !mixerParameter.empty()) gain *= mixer->Gain(mixerParameter);
    return gain;
}

// A 3-second clip at pitch 2 lasts 1.5 seconds.
float AudioSource::PlayedLength() const { return clip ? clip->Length() / ClampPitch(pitch) : 0.0f; }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // Ends the previous voice and resets the counters, so playing again restarts the sound.
    Stop();
    if (!clip) return;
    playing = true;
    delay = std::max(0.0f, seconds);
    elapsed = 0.0f;
    if (delay == 0.0f) StartVoice();
}

void AudioSource::StartVoice() {
    awaitingClip = !clip->Decoded();
    if (awaitingClip) return;
    // Remembers what the device was told, so Update sends the gain only when it changes.
    sentGain = EffectiveGain();
    voice = Audio::Device().Play(*clip, sentGain, ClampPitch(pitch), loop);
}

void AudioSource::Stop() {
    // A negative voice means the device is playing nothing for this source.
    if (voice >= 0) Audio::Device().Stop(voice);
    voice = -1;
    playing = false;
    awaitingClip = false;
    elapsed = 0.0f;
    delay = 0.0f;
}

bool AudioSource::IsPlaying() const {
    if (!playing || !clip) return false;
    // A source still in its delay counts as playing, and a looping one does until it is stopped.
    return loop || delay > 0.0f || elapsed < PlayedLength();
}

void AudioSource::Update() {
    if (!playing) return;
    // Sound runs in real time whatever the game's time scale.
    float dt = Engine::HasCurrent() ? Engine::Current().GetTime().unscaledDeltaTime : 0.0f;
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return;
        // The part of the frame past the delay counts as playback: 0.05 s left and a 0.08 s frame
        // start elapsed at 0.03.
        dt = -delay;
        delay = 0.0f;
        StartVoice();
    } else if (awaitingClip) {
        StartVoice();
    }
    elapsed += dt;
    // Wraps into the current pass, so 2.1 s of a 2 s loop becomes 0.1. The length check avoids
    // fmod by zero, which gives NaN.
    if (float length = PlayedLength(); loop && length > 0.0f) elapsed = std::fmod(elapsed, length);
    if (!IsPlaying()) {
        Stop();
        return;
    }
    if (float gain = EffectiveGain(); voice >= 0 && gain != sentGain) {
        Audio::Device().SetGain(voice, gain);
        sentGain = gain;
    }
}

// ---- Haptics -------------------------------------------------------------------------------------

void DesktopHaptics::PlayPreset(int preset) { Log::Debug(fmt::format("Haptic preset {0}", preset)); }
void DesktopHaptics::PlayTransient(float intensity, float sharpness) {
    Log::Debug(fmt::format("Haptic transient: intensity {0}, sharpness {1}", intensity, sharpness));
}
void DesktopHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    Log::Debug(fmt::format("Haptic continuous: intensity {0}, sharpness {1}, duration {2} s", intensity, sharpness, duration));
}
void DesktopHaptics::PlayPattern(const std::string& description) { Log::Debug("Haptic pattern: " + description); }

IHaptics& Haptics::Device() { return *haptics; }
void Haptics::SetDevice(IHaptics* d) { haptics = d ? d : &desktopHaptics; }

}  // namespace Platform
