/*
 * Plays clips through SDL2_mixer on 32 channels, whose numbers serve as the voices handed back to
 * callers. Files become mixer chunks either at once or through a queue drained by a worker thread,
 * which fulfils a future with the result. A clip played at another rate is first turned into a
 * resampled copy, and that copy is parked under the channel playing it because the mixer reads the
 * samples in place. Teardown keeps a fixed order: worker, channels, copies, then the mixer itself.
 */
#include "platform/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "platform/log/log.h"

namespace Platform {

namespace {
constexpr int Channels = 32;
}  // namespace

struct SdlAudioDevice::PitchedChunk {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;  // over `samples`, which it does not own
    // The body runs before the members are destroyed, so the chunk goes while the samples it
    // points at still exist.
    ~PitchedChunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// The clips queued for decoding, decoded in order on one thread that runs only when nothing else
// on its core wants to. The destructor lets the decode under way finish, resolves what is still
// queued with no data (nothing plays once the device closes) and joins.
class SdlAudioDevice::Decoder {
public:
    explicit Decoder(SdlAudioDevice& device) : device(device), thread([this] { Run(); }) {}
    ~Decoder() {
        {
            // Set under the lock so that the worker cannot test the condition, miss the change and
            // then sleep through the notify.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    std::shared_future<DecodedAudio> Queue(std::filesystem::path file) {
        std::promise<DecodedAudio> decoded;
        auto future = decoded.get_future().share();
        {
            std::lock_guard lock(mutex);
            queue.emplace_back(std::move(file), std::move(decoded));
        }
        wake.notify_one();
        return future;
    }

private:
    void Run() {
#if defined(__linux__)
        sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);  // best effort: at worst it competes
#endif
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Tested before the queue, so waiting files are not decoded. Their promises still get
            // an empty result; dropped unset, they would make a waiter's get() throw a broken
            // promise.
            if (stopping) {
                for (auto& [file, decoded] : queue) decoded.set_value({});
                return;
            }
            auto [file, decoded] = std::move(queue.front());
            queue.pop_front();
            // Decoding runs unlocked so that Queue does not wait behind a long file. The entry was
            // moved out and popped first, so nothing here refers into the deque while others
            // append to it.
            lock.unlock();
            DecodedAudio result;
            result.data = device.Decode(file, result.lengthSeconds);
            decoded.set_value(std::move(result));
            lock.lock();
        }
    }

    SdlAudioDevice& device;  // its format is set before the first clip is queued
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::filesystem::path, std::promise<DecodedAudio>>> queue;  // under the lock
    bool stopping = false;                                                            // under the lock
    std::thread thread;  // last: starts once the rest is made
};

SdlAudioDevice::SdlAudioDevice() : pitched(Channels) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device (") + (Mix_GetError() ? Mix_GetError() : "unknown") + "): playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    int freq = 0, chans = 0;
    Uint16 fmtValue = 0;
    // The device may open with other values than those asked for; Decode and Pitched calculate
    // with what it reports.
    if (Mix_QuerySpec(&freq, &fmtValue, &chans)) {
        device->frequency = freq;
        device->channels = chans;
        device->format = fmtValue;
    }
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // The worker calls Decode on this object, so it is joined first. Channels are halted before
    // the copies are freed, because the mixer may still be reading them.
    decoder.reset();
    Mix_HaltChannel(-1);
    pitched.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<void> SdlAudioDevice::Decode(const std::filesystem::path& file, float& lengthSeconds) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Warning("Cannot decode " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    // Loading converts the file to the device's format, so the device's figures give the length.
    // The low byte of an SDL format is its bits per sample: 16-bit stereo at 44100 Hz is 176400
    // bytes a second, and a chunk of 352800 bytes lasts 2 seconds.
    int bytesPerSample = (format & 0xFF) / 8;
    double bytesPerSecond = double(frequency) * channels * std::max(1, bytesPerSample);
    lengthSeconds = float(double(chunk->alen) / bytesPerSecond);
    return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

std::shared_future<DecodedAudio> SdlAudioDevice::DecodeLater(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    return IAudioDevice::DecodeLater(file);  // the page has no thread to spare
#else
    if (!decoder) decoder = std::make_unique<Decoder>(*this);
    return decoder->Queue(file);
#endif
}

int SdlAudioDevice::Play(const AudioClip& clip, float gain, float pitch, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.DeviceData().get());
    if (!chunk) return -1;
    // No copy is not a failure: the clip's own chunk then plays at its own rate.
    auto copy = Pitched(chunk, pitch, loop);
    int channel = Mix_PlayChannel(-1, copy ? copy->chunk : chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    // The mixer's full volume is 128, so a gain of 0.5 sets 64.
    Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
    // The channel was free, so the copy it played before has finished and may go.
    if (channel < int(pitched.size())) pitched[size_t(channel)] = std::move(copy);
    return channel;
}

// None when the clip plays as it is: at pitch 1, or in a sample format other than 16-bit.
std::unique_ptr<SdlAudioDevice::PitchedChunk> SdlAudioDevice::Pitched(const void* source, float pitch, bool loop) const {
    const auto* chunk = static_cast<const Mix_Chunk*>(source);
    if (std::abs(pitch - 1.0f) < 1e-3f || (format != AUDIO_S16SYS) || channels <= 0) return nullptr;
    size_t frames = chunk->alen / (sizeof(int16_t) * size_t(channels));
    auto copy = std::make_unique<PitchedChunk>();
    copy->samples = ResampleForPitch(reinterpret_cast<const int16_t*>(chunk->abuf), frames, channels, pitch, loop);
    // A clip too short for its pitch leaves nothing (3 frames at pitch 4 give 0), and the original
    // plays instead.
    if (copy->samples.empty()) return nullptr;
    copy->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy->samples.data()),
                                    Uint32(copy->samples.size() * sizeof(int16_t)));
    return copy->chunk ? std::move(copy) : nullptr;
}

void SdlAudioDevice::SetGain(int voice, float gain) {
    if (voice >= 0) Mix_Volume(voice, int(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Stop(int voice) {
    if (voice >= 0) Mix_HaltChannel(voice);
}

std::vector<int16_t> ResampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch, bool loop) {
    // Written as a negated comparison so that a NaN pitch is rejected too.
    if (!samples || frames == 0 || channels <= 0 || !(pitch > 0.0f)) return {};
    const auto outFrames = size_t(double(frames) / double(pitch));
    std::vector<int16_t> out(outFrames * size_t(channels));
    for (size_t j = 0; j < outFrames; ++j) {
        // Output frame j reads the source at j * pitch. Pitch 0.5 over 2 frames gives 4 frames,
        // read at 0, 0.5, 1 and 1.5; the last lies halfway between frame 1 and frame 0 in a loop,
        // and holds frame 1 otherwise.
        double position = double(j) * double(pitch);
        auto first = std::min(size_t(position), frames - 1);
        size_t second = first + 1 < frames ? first + 1 : (loop ? 0 : first);
        double t = position - double(first);
        for (int c = 0; c < channels; ++c) {
            double a = samples[first * size_t(channels) + size_t(c)];
            double b = samples[second * size_t(channels) + size_t(c)];
            out[j * size_t(channels) + size_t(c)] = int16_t(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace Platform
