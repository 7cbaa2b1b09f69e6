#pragma once
// The SDL2_mixer sound device. Opening fails quietly into silence: one warning, and the caller
// keeps the silent device. A pitch other than 1 plays a resampled copy of the clip, owned by the
// channel it plays on until that channel plays something else. Clips are decoded one after another
// on a thread of the device's own at idle priority, so that decoding the music does not hold up the
// first frames, even on one core; the device finishes that thread before it closes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace Platform {

class SdlAudioDevice final : public IAudioDevice {
public:
    // The opened device, or nullptr after one warning when no device can open.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool IsAudible() const override { return true; }
    std::shared_ptr<void> Decode(const std::filesystem::path& file, float& lengthSeconds) override;
    std::shared_future<DecodedAudio> DecodeLater(const std::filesystem::path& file) override;
    int Play(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;

private:
    struct PitchedChunk;
    class Decoder;

    SdlAudioDevice();
    std::unique_ptr<PitchedChunk> Pitched(const void* chunk, float pitch, bool loop) const;

    std::vector<std::unique_ptr<PitchedChunk>> pitched;  // by channel: the copy that channel plays
    int frequency = 44100;
    int channels = 2;
    uint16_t format = 0;
    std::unique_ptr<Decoder> decoder;  // last member: gone, its queue finished, before the rest
};

// Interleaved 16-bit frames played `pitch` times faster, by linear interpolation: about
// frames / pitch frames. A loop reads past its end from its start, so the copy loops seamlessly too.
std::vector<int16_t> ResampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch, bool loop);

}  // namespace Platform
