/*
 * Implements the sound device on SDL2_mixer, where a voice is a mixer channel number and a clip's
 * device data is a Mix_Chunk.
 */
#include "platform/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/log/log.h"

namespace Platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device (") + (Mix_GetError() ? Mix_GetError() : "unknown") + "): playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    int freq = 0, chans = 0;
    Uint16 fmtValue = 0;
    // Decode needs the rate, channel count and sample format in use to turn a chunk's bytes into
    // seconds.
    if (Mix_QuerySpec(&freq, &fmtValue, &chans)) {
        device->frequency = freq;
        device->channels = chans;
        device->format = fmtValue;
    }
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<void> SdlAudioDevice::Decode(const std::filesystem::path& file, float& lengthSeconds) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Warning("Cannot decode " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    // The low byte of an SDL audio format is its bit count. Loaded chunks are in the output
    // format, so 16-bit stereo at 44100 Hz makes 2 * 2 * 44100 = 176400 bytes a second.
    int bytesPerSample = (format & 0xFF) / 8;
    double bytesPerSecond = double(frequency) * channels * std::max(1, bytesPerSample);
    lengthSeconds = float(double(chunk->alen) / bytesPerSecond);
    return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

int SdlAudioDevice::Play(const AudioClip& clip, float gain, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.DeviceData().get());
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
    return channel;
}

void SdlAudioDevice::SetGain(int voice, float gain) {
    // SDL_mixer takes channel -1 as all channels, so without this check, and the one in Stop, a
    // source with no voice would affect every sound.
    if (voice >= 0) Mix_Volume(voice, int(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Stop(int voice) {
    if (voice >= 0) Mix_HaltChannel(voice);
}

}  // namespace Platform
