#pragma once
// A sound device that records what it was asked to play, at which level and pitch, and stands in
// as the process's device for its lifetime.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/audio/audio.h"

namespace Testing {

class RecordingAudioDevice final : public Platform::IAudioDevice {
public:
    RecordingAudioDevice() { Platform::Audio::SetDevice(this); }
    ~RecordingAudioDevice() override { Platform::Audio::SetDevice(nullptr); }

    bool IsAudible() const override { return true; }
    std::shared_ptr<void> Decode(const std::filesystem::path&, float&) override { return nullptr; }
    // "play tap gain 50 pitch 1.50"
    int Play(const Platform::AudioClip& clip, float gain, float pitch, bool) override {
        calls.push_back(fmt::format("play {} gain {} pitch {:.2f}", clip.Name(), int(gain * 100), pitch));
        return 7;
    }
    void SetGain(int voice, float gain) override { calls.push_back(fmt::format("gain {} {}", voice, int(gain * 100))); }
    void Stop(int voice) override { calls.push_back(fmt::format("stop {}", voice)); }

    std::vector<std::string> calls;
};

}  // namespace Testing
