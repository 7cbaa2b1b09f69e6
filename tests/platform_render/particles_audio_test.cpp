// Particle systems and the audio model (sources, mixer levels, the silent device).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/particles.h"
#include "support/harness.h"
#include "support/recording_audio.h"

namespace {

using namespace Platform;

// Steps are sized so each check lands clear of a birth or death. The clock reads 0.1, 0.3, 0.6,
// 1.15 and 1.45 s after the five calls, while the first burst, not aged by its birth step, is 0,
// 0.2, 0.5 and then 1.05 s old. It therefore outlives the 0.5 s cycle and dies in the fourth call,
// leaving the second burst's 10 particles.
TEST(Particles, BurstLivesItsLifetimeWithCurvesApplied) {
    Testing::TestEngine test;
    auto& o = test.Engine().Scenes().Persistent().CreateObject("Confetti");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.duration = 0.5f;
    ps.bursts = {{0.0f, 30}, {0.25f, 10}};
    ps.startLifetime = {1.0f, 1.0f};
    ps.startSize = {0.4f, 0.4f};
    ps.colorOverLifetime = Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
    ps.sizeOverLifetime = Curve::Linear(1.0f, 0.0f);
    ps.Play();

    ps.Simulate(0.1f);  // particles born in a step start ageing with the next one
    EXPECT_EQ(ps.Particles().size(), 30u);
    ps.Simulate(0.2f);
    EXPECT_EQ(ps.Particles().size(), 40u);
    // Taken after two steps, this particle is 0.2 s into a 1 s lifetime, so both linear curves
    // stand at 0.8: alpha 0.8 and size 0.4 * 0.8 = 0.32. The reference points into the particle
    // list, so it is read before the next Simulate can move or remove entries.
    const Particle& first = ps.Particles().front();
    EXPECT_NEAR(ps.ColorOf(first).a, 0.8f, 1e-4f);
    EXPECT_NEAR(ps.SizeOf(first), 0.4f * 0.8f, 1e-4f);
    ps.Simulate(0.3f);  // 0.6 s: the cycle is over, nothing new
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(ps.Particles().size(), 40u);
    ps.Simulate(0.55f);  // the first burst reaches its lifetime
    EXPECT_EQ(ps.Particles().size(), 10u);
    ps.Simulate(0.3f);
    // The second burst was born in the step ending at 0.3 s and is now 0.3 + 0.55 + 0.3 = 1.15 s
    // old. With the cycle over and the list empty, the system stops being alive; until then
    // IsAlive holds although IsPlaying is already false.
    EXPECT_FALSE(ps.IsAlive());
}

TEST(Particles, LoopingRateAndCapAndGravity) {
    Testing::TestEngine test;
    auto& ps = test.Engine().Scenes().Persistent().CreateObject("Rain").AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.duration = 1.0f;
    ps.rateOverTime = 20.0f;
    // Ten seconds outlasts the three simulated, so no particle dies and the counts below measure
    // emission alone.
    ps.startLifetime = {10.0f, 10.0f};
    ps.startSpeed = {0.0f, 0.0f};
    ps.gravity = 1.0f;
    ps.maxParticles = 50;
    ps.Play();
    for (int i = 0; i < 60; ++i) ps.Simulate(1.0f / 60.0f);  // one second
    EXPECT_NEAR(double(ps.Particles().size()), 20.0, 1.0);
    // At 20 per second the oldest particle can be born up to about 0.05 s into the run, so it has
    // fallen for slightly less than the full second; the bound leaves room for that.
    EXPECT_LT(ps.Particles().front().velocity.y, -9.0f) << "a second of gravity";
    // Two more seconds bring the uncapped total to 3 * 20 = 60, so the cap of 50 must hold back
    // births while the loop keeps running.
    for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60.0f);
    EXPECT_EQ(ps.Particles().size(), 50u) << "capped";
    EXPECT_TRUE(ps.IsPlaying()) << "loops";
}

// A played effect's list has room, from its start, for everything its emission keeps alive at once,
// so it never grows while the effect runs.
TEST(Particles, APlayedEffectHasRoomFromItsStartForAllItKeepsAlive) {
    struct Case {
        const char* name;
        float duration;
        bool loop;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        MinMax lifetime;
        int maxParticles;
    };
    // Each row stresses a different bound on the live count. The first has both bursts
    // overlapping, 30 + 10 = 40; the second emits 37 in its one cycle, all alive together; the
    // third lives up to 0.9 s against a 0.25 s cycle, so particles of several cycles coexist; the
    // last would reach 400 * 3 = 1200 but for its cap of 50.
    const Case cases[] = {
        {"bursts", 0.5f, false, 0.0f, {{0.0f, 30}, {0.25f, 10}}, {1.0f, 1.0f}, 1000},
        {"a rate", 1.0f, false, 37.0f, {}, {2.0f, 2.0f}, 1000},
        {"a loop outliving its cycle", 0.25f, true, 20.0f, {{0.0f, 5}}, {0.3f, 0.9f}, 1000},
        {"the cap", 1.0f, true, 400.0f, {}, {3.0f, 3.0f}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TestEngine test;
        auto& ps = test.Engine().Scenes().Persistent().CreateObject("Effect").AddComponent<ParticleSystem>();
        ps.duration = c.duration;
        ps.loop = c.loop;
        ps.rateOverTime = c.rate;
        ps.bursts = c.bursts;
        ps.startLifetime = c.lifetime;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        // Read after Play and before the first Simulate, so it shows what Play itself set aside.
        // Every setting above has to be in place by then, as the room depends on them.
        const size_t room = ps.Particles().capacity();
        EXPECT_LE(room, size_t(c.maxParticles)) << "no room beyond the cap";
        size_t most = 0;
        // 240 frames are four seconds, longer than the longest lifetime in the table (3 s), so
        // each effect gets past its fullest moment.
        for (int frame = 0; frame < 240; ++frame) {
            ps.Simulate(1.0f / 60.0f);
            most = std::max(most, ps.Particles().size());
        }
        // Keeps the capacity check from passing for an effect that emitted nothing.
        EXPECT_GT(most, 0u);
        EXPECT_EQ(ps.Particles().capacity(), room) << most << " alive at most";
    }
}

TEST(Audio, DecibelsAndMixerParameters) {
    // Gain is 10^(dB / 20): -20 dB gives 0.1 and -6.0206 dB gives a half. The scale ends at -80
    // dB, which counts as silence, and a gain of zero maps back to -80 instead of minus infinity.
    struct Case {
        float db, gain;
    } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}};
    for (auto& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db;
    EXPECT_FLOAT_EQ(GainToDecibels(0.0f), -80.0f);
    EXPECT_NEAR(GainToDecibels(0.5f), -6.0206f, 1e-3f);

    AudioMixer mixer;
    // A parameter that was never set is reported as absent by GetFloat, yet its Gain is 1, so a
    // source routed through it plays at its own volume.
    float db = 1.0f;
    EXPECT_FALSE(mixer.GetFloat("music", db));
    EXPECT_FLOAT_EQ(mixer.Gain("music"), 1.0f);
    mixer.SetFloat("sound", -40.0f);
    EXPECT_TRUE(mixer.GetFloat("sound", db));
    EXPECT_FLOAT_EQ(db, -40.0f);
    EXPECT_NEAR(mixer.Gain("sound"), 0.01f, 1e-6f);
}

TEST(Audio, SourcePlaysForTheClipLengthThroughTheMixer) {
    Testing::TestEngine test;
    Testing::RecordingAudioDevice device;
    auto mixer = std::make_shared<AudioMixer>();
    auto& source = test.Engine().Scenes().Persistent().CreateObject("Sound").AddComponent<AudioSource>();
    source.clip = std::make_shared<AudioClip>("tap", 0.5f);
    source.mixer = mixer;
    source.mixerParameter = "sound";
    source.volume = 0.5f;

    source.PlayDelayed(0.1f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(device.calls.empty()) << "waits out its delay";
    // At 60 steps a second, seven steps are about 0.117 s, just past the 0.1 s delay. The recorded
    // gain of 50 is a percentage: volume 0.5 times the mixer's 1, since "sound" is not set yet.
    test.Step(7);
    EXPECT_EQ(device.calls, std::vector<std::string>{"play tap gain 50 pitch 1.00"});
    // A mixer change made while the voice is sounding must reach the device on the next step. The
    // 7 in the recorded calls is the voice's handle, and the same one appears in the stop.
    mixer->SetFloat("sound", -80.0f);
    test.Step();
    EXPECT_EQ(device.calls.back(), "gain 7 0");
    // The steps now total 38, about 0.63 s, which covers the 0.1 s delay plus the 0.5 s clip. The
    // source itself stops its voice when the clip has run out.
    test.Step(30);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.calls.back(), "stop 7");
}

// A clip still decoding when its source plays: the voice starts on the first frame after the
// decode is in, not before and not never, and a source stopped meanwhile starts none.
TEST(Audio, SourceStartsItsVoiceOnceItsClipIsDecoded) {
    Testing::TestEngine test;
    Testing::RecordingAudioDevice device;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Music");
    auto& playing = object.AddComponent<AudioSource>();
    auto& stopped = object.AddComponent<AudioSource>();
    // Holding the promise lets the test decide when the decode finishes, so no real decoding or
    // thread timing is involved.
    std::promise<DecodedAudio> decode;
    auto clip = std::make_shared<AudioClip>("theme", 30.0f, decode.get_future().share());
    // Both sources wait on the same clip, so the single play call recorded later proves that the
    // stopped one stayed silent. Looping keeps the other from ending on its own.
    playing.clip = stopped.clip = clip;
    playing.loop = true;

    playing.Play();
    stopped.Play();
    test.Step(5);
    EXPECT_TRUE(device.calls.empty()) << "nothing to play yet";
    EXPECT_TRUE(playing.IsPlaying());
    stopped.Stop();
    decode.set_value({nullptr, 32.0f});
    EXPECT_FLOAT_EQ(clip->Length(), 32.0f) << "the decode's length over the file's";
    test.Step();
    EXPECT_EQ(device.calls, std::vector<std::string>{"play theme gain 100 pitch 1.00"});
    test.Step(3);
    EXPECT_EQ(device.calls.size(), 1u) << "started once";
}

// The pitch reaches the device, brought within the playable range, and the source lasts as long as
// the clip does at that rate.
TEST(Audio, SourcePlaysAtItsPitchForThePitchedLength) {
    // Frames are 0.6 s * 60 / pitch: 36 / 2 = 18 and 36 / 0.5 = 72. A pitch of 0 is raised to
    // 0.25, giving 144. NaN fails every ordered comparison, so it needs its own case and falls
    // back to 1.
    const struct {
        float pitch;
        const char* sent;
        int framesPlaying;  // of a 0.6 s clip, at the fixed step
    } cases[] = {
        {2.0f, "pitch 2.00", 18},
        {0.5f, "pitch 0.50", 72},
        {0.0f, "pitch 0.25", 144},
        {std::numeric_limits<float>::quiet_NaN(), "pitch 1.00", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        Testing::TestEngine test;
        Testing::RecordingAudioDevice device;
        auto& source = test.Engine().Scenes().Persistent().CreateObject("Sound").AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>("tap", 0.6f);
        source.pitch = c.pitch;
        source.Play();
        ASSERT_EQ(device.calls.size(), 1u);
        EXPECT_EQ(device.calls[0], std::string("play tap gain 100 ") + c.sent);
        // The source is checked one frame before its expected end and one frame after it, which
        // leaves a frame of rounding either way.
        test.Step(c.framesPlaying - 1);
        EXPECT_TRUE(source.IsPlaying());
        test.Step(2);
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST(Audio, WavLengthIsKnownWithoutADevice) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    {
        // 0.25 s of 16-bit mono silence at 8000 Hz.
        std::ofstream f(dir.Path() / "Sounds" / "blip.wav", std::ios::binary);
        // Writes the number's bytes in host order, which matches the little-endian WAV format on a
        // little-endian host.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t dataBytes = 4000;
        // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of the format chunk,
        // 8 of the data chunk's header, then the samples, hence 36 + dataBytes.
        f.write("RIFF", 4), u32(36 + dataBytes), f.write("WAVE", 4);
        // Format chunk: 16 bytes long, PCM, one channel, 8000 frames a second, 16000 bytes a
        // second, 2 bytes a frame, 16 bits a sample. The expected length follows as 4000 / 16000 =
        // 0.25 s.
        f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        f.write("data", 4), u32(dataBytes);
        std::string zeros(dataBytes, '\0');
        f.write(zeros.data(), dataBytes);
    }
    // The stream's block has ended by now, so the file is flushed and closed before anything reads
    // it.
    Testing::TestEngine test(dir.Path());
    auto clip = AudioClip::Load("Sounds/blip");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-5f);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds/missing"), nullptr);
}

}  // namespace

#include <cstdlib>

#include "platform/audio/sdl/sdl_audio.h"

namespace {

// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name, old;
    // Kept apart from the old text so that a variable that was set but empty is restored as empty,
    // not removed.
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        // Copied into a string before setenv runs, because the pointer from getenv may not survive
        // a change to the environment.
        if (had) old = std::getenv(n);
        setenv(n, value, 1);
    }
    ~ScopedEnv() { had ? (void)setenv(name.c_str(), old.c_str(), 1) : (void)unsetenv(name.c_str()); }
};

TEST(SdlAudio, NoDeviceMeansOneWarningAndSilence) {
    // SDL reads this variable when its audio starts, so it has to be set before Open. The name
    // matches no driver, which makes opening fail on any machine.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Platform::LogCapture log;
    EXPECT_EQ(Platform::SdlAudioDevice::Open(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Platform::LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("playing silently"), std::string::npos);
}

TEST(SdlAudio, DummyDevicePlaysDecodedClips) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    {
        std::ofstream f(dir.Path() / "Sounds" / "tick.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t dataBytes = 44100;  // half a second of 16-bit mono at 44.1 kHz
        f.write("RIFF", 4), u32(36 + dataBytes), f.write("WAVE", 4);
        f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
        f.write("data", 4), u32(dataBytes);
        std::string zeros(dataBytes, '\0');
        f.write(zeros.data(), dataBytes);
    }
    auto device = Platform::SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    // The device is installed before the clip is loaded, so that the clip is decoded by it. It is
    // uninstalled at the end while still alive, and the inner block lets the clip and the engine
    // go before that.
    Platform::Audio::SetDevice(device.get());
    {
        Testing::TestEngine test(dir.Path());
        auto clip = Platform::AudioClip::Load("Sounds/tick");
        ASSERT_NE(clip, nullptr);
        // Blocks until the decode is in; the device data and the length checked next depend on its
        // result.
        clip->AwaitDecode();  // on the device's own thread
        ASSERT_NE(clip->DeviceData(), nullptr) << "decoded by the device";
        EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
        int voice = device->Play(*clip, 0.5f, 1.0f, false);
        EXPECT_GE(voice, 0);
        device->Stop(voice);
        int pitched = device->Play(*clip, 0.5f, 1.5f, false);
        EXPECT_GE(pitched, 0) << "a pitched copy plays";
        device->Stop(pitched);
    }
    Platform::Audio::SetDevice(nullptr);
}

}  // namespace

namespace {

// Zero crossings of one channel of interleaved frames: twice the cycles of a pure tone.
int ZeroCrossings(const std::vector<int16_t>& samples, int channels, int channel) {
    int crossings = 0;
    // Starts at the second frame and compares each sample with the same channel one frame earlier.
    // Zero counts as positive, so a tone passing exactly through zero is one crossing, not two. An
    // empty list or a single frame gives 0.
    for (size_t i = size_t(channels + channel); i < samples.size(); i += size_t(channels))
        if ((samples[i - size_t(channels)] < 0) != (samples[i] < 0)) ++crossings;
    return crossings;
}

// A stereo tone of `cycles` whole cycles in `frames` frames; the right channel at half the level.
std::vector<int16_t> StereoTone(size_t frames, int cycles) {
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The 0.1 phase starts the tone off zero: the first frame is 1997 on the left and 998 on
        // the right. The two channels can thus be told apart from the very first sample.
        double v = std::sin(2.0 * M_PI * double(cycles) * double(i) / double(frames) + 0.1);
        samples[2 * i] = int16_t(std::lround(20000.0 * v));
        samples[2 * i + 1] = int16_t(std::lround(10000.0 * v));
    }
    return samples;
}

TEST(SdlAudio, ResamplingForAPitchScalesTheLengthAndTheFrequency) {
    const auto tone = StereoTone(4410, 20);
    for (float pitch : {2.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(pitch);
        auto out = Platform::ResampleForPitch(tone.data(), 4410, 2, pitch, false);
        ASSERT_EQ(out.size() % 2, 0u) << "whole frames";
        // The frame count is divided by the pitch and truncated: 2205 at 2.0, 2940 at 1.5 and 8820
        // at 0.5.
        EXPECT_EQ(out.size() / 2, size_t(4410.0 / pitch));
        // The same 20 cycles in the shorter (or longer) copy: the frequency is `pitch` times higher.
        EXPECT_NEAR(ZeroCrossings(out, 2, 0), 40, 1);
        // Twenty cycles cross zero twice each, hence 40; the allowance of one covers a crossing
        // gained or lost at the ends.
        EXPECT_NEAR(ZeroCrossings(out, 2, 1), 40, 1);
        EXPECT_NEAR(out[1], tone[1], 1) << "the channels stay apart";
    }
    EXPECT_TRUE(Platform::ResampleForPitch(tone.data(), 0, 2, 2.0f, false).empty());
}

TEST(SdlAudio, AResampledLoopReadsAcrossItsSeamFromItsStart) {
    // 4 / 0.65 truncates to 6 output frames, and the last reads at 5 * 0.65 = 3.25. When looping,
    // that blends 3000 with the first frame's 0, giving 0.75 * 3000 = 2250; otherwise no later
    // frame exists and 3000 is held.
    const std::vector<int16_t> ramp{0, 1000, 2000, 3000};  // mono; the loop jumps back to 0
    // At pitch 0.65 the sixth frame reads a quarter of the way from the last frame onwards.
    auto looped = Platform::ResampleForPitch(ramp.data(), 4, 1, 0.65f, true);
    auto once = Platform::ResampleForPitch(ramp.data(), 4, 1, 0.65f, false);
    ASSERT_EQ(looped.size(), 6u);
    EXPECT_EQ(looped[5], 2250) << "between the last frame and the first";
    EXPECT_EQ(once[5], 3000) << "held at the last frame";
}

}  // namespace
