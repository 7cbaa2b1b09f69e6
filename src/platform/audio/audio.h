#pragma once
// Audio: clips, sources on objects, a mixer with exposed decibel parameters, and the device that
// makes the sound. Without a sound device (headless runs, no audio hardware) the silent device
// stands in: sources still play for their clip's length, so code that waits for a sound to end
// behaves the same, only nothing is heard. A source plays at its pitch: the device resamples, so a
// pitch of 2 plays an octave up in half the clip's length. Haptics are a device call too; desktop
// logs them. A clip is decoded off the caller's thread where the device can (the first frames
// need none of it); a source asked to play before its clip is in starts its voice once it is.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"

namespace Platform {

// dB to a linear gain and back; -80 dB and below is silence.
float DecibelsToGain(float decibels);
float GainToDecibels(float gain);

// What a device made of a file: its data (none on the silent device) and, when it knows, the length.
struct DecodedAudio {
    std::shared_ptr<void> data;
    float lengthSeconds = 0.0f;  // 0: the device does not know
};

class AudioClip {
public:
    AudioClip(std::string name, float length, std::shared_ptr<void> deviceData = nullptr);
    // A clip whose decode is still under way: its length is the file's until the decode says otherwise.
    AudioClip(std::string name, float length, std::shared_future<DecodedAudio> decoding);

    const std::string& Name() const { return name; }
    float Length() const;  // seconds
    bool Decoded() const;  // the device's data is in (never blocks)
    void AwaitDecode() const;  // blocks until it is, for callers that need the data now
    const std::shared_ptr<void>& DeviceData() const;  // empty until decoded

    // A clip from resources ("Sounds/tap" finds Sounds/tap.wav or .ogg), through the current
    // device; none (with a warning) when missing. Lengths of WAV files are known without a device.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

private:
    std::string name;
    float length;
    std::shared_future<DecodedAudio> decoding;  // always valid; ready once decoded
};

// Exposed parameters in decibels, by name ("music", "sound"); an unset parameter reads 0 dB.
class AudioMixer {
public:
    void SetFloat(const std::string& parameter, float decibels) { parameters[parameter] = decibels; }
    bool GetFloat(const std::string& parameter, float& decibels) const;
    float Gain(const std::string& parameter) const;  // linear

private:
    std::map<std::string, float, std::less<>> parameters;
};

// The playback rates a source accepts; anything else (0, negative, NaN) is brought inside them.
inline constexpr float MinPitch = 0.25f;
inline constexpr float MaxPitch = 4.0f;
float ClampPitch(float pitch);

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool IsAudible() const = 0;
    // Decodes a file; deviceData stays empty on the silent device.
    virtual std::shared_ptr<void> Decode(const std::filesystem::path& file, float& lengthSeconds) = 0;
    // The same without holding up the caller where the device has a thread for it; here, at once.
    virtual std::shared_future<DecodedAudio> DecodeLater(const std::filesystem::path& file);
    // A playing voice, or -1 when none could start. `pitch` is a rate within [MinPitch, MaxPitch].
    virtual int Play(const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
};

class SilentAudioDevice final : public IAudioDevice {
public:
    bool IsAudible() const override { return false; }
    std::shared_ptr<void> Decode(const std::filesystem::path&, float&) override { return nullptr; }
    int Play(const AudioClip&, float, float, bool) override { return -1; }
    void SetGain(int, float) override {}
    void Stop(int) override {}
};

// The process's sound device: silent until the program installs a real one.
class Audio {
public:
    static IAudioDevice& Device();
    static void SetDevice(IAudioDevice* device);  // nullptr restores the silent device
};

class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate: 2 is an octave up and half as long
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    // The mixer parameter that scales this source ("music", "sound"); none plays at full level.
    std::shared_ptr<AudioMixer> mixer;
    std::string mixerParameter;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    bool IsPlaying() const;
    float Time() const { return elapsed; }  // seconds played (real time), within the loop when looping
    float EffectiveGain() const;
    float PlayedLength() const;  // the clip's length at this source's pitch

protected:
    void Start() override;  // playOnAwake acts here, once every field is set
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void StartVoice();

    bool playing = false;   // started, or waiting out a delay
    bool awaitingClip = false;  // started before its clip was decoded: the voice starts once it is
    float delay = 0.0f;
    float elapsed = 0.0f;
    int voice = -1;
    float sentGain = -1.0f;
};

// Haptic feedback as the device sees it. Desktop has no actuator: it logs at debug level.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void PlayPreset(int preset) = 0;
    virtual void PlayTransient(float intensity, float sharpness) = 0;
    virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
    virtual void PlayPattern(const std::string& description) = 0;
};

class DesktopHaptics final : public IHaptics {
public:
    void PlayPreset(int preset) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    void PlayPattern(const std::string& description) override;
};

class Haptics {
public:
    static IHaptics& Device();
    static void SetDevice(IHaptics* device);  // nullptr restores the desktop one
};

// The installed device, looked up on every call so a device set later is the one that plays:
// what containers bind as IHaptics.
class InstalledHaptics final : public IHaptics {
public:
    void PlayPreset(int preset) override { Haptics::Device().PlayPreset(preset); }
    void PlayTransient(float intensity, float sharpness) override { Haptics::Device().PlayTransient(intensity, sharpness); }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        Haptics::Device().PlayContinuous(intensity, sharpness, duration);
    }
    void PlayPattern(const std::string& description) override { Haptics::Device().PlayPattern(description); }
};

}  // namespace Platform
