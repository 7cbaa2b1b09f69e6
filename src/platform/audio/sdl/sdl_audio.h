#pragma once
// The SDL2_mixer sound device. Opening fails quietly into silence: one warning, and the caller
// keeps the silent device.

#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"

namespace Platform {

class SdlAudioDevice final : public IAudioDevice {
public:
    // The opened device, or nullptr after one warning when no device can open.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool IsAudible() const override { return true; }
    std::shared_ptr<void> Decode(const std::filesystem::path& file, float& lengthSeconds) override;
    int Play(const AudioClip& clip, float gain, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;

private:
    SdlAudioDevice() = default;
    int frequency = 44100;
    int channels = 2;
    uint16_t format = 0;
};

}  // namespace Platform
