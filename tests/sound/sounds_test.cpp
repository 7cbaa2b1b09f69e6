// The sounds: mixer levels from the master volumes and the switches, one-shot objects and their
// cut-off, nested muting that never touches the stored switches, and the switches across a restart.

#include <gtest/gtest.h>

#include <set>

#include "sound/game_sounds.h"
#include "sound/sounds.h"
#include "support/recording_audio.h"
#include "support/sound_app.h"

namespace {

using Corvid::Sounds::SoundSettings;
using Testing::Clip;
using Testing::SoundApp;
using Testing::SoundAppOptions;

// The flags go to the Android defaults and their opposites to the iOS ones, in the order music,
// sound, vibrations, so a test that passes them also checks which platform's set was read.
std::shared_ptr<SoundSettings> Settings(float musicLevel, float soundsLevel, bool music = true, bool sound = true,
                                        bool vibrations = true) {
    auto settings = std::make_shared<SoundSettings>();
    settings->masterMusicVolume = musicLevel;
    settings->masterSoundsVolume = soundsLevel;
    settings->androidDefaultSettings = {music, sound, vibrations};
    settings->iosDefaultSettings = {!music, !sound, !vibrations};  // so a wrong platform's defaults show
    return settings;
}

SoundAppOptions With(std::shared_ptr<SoundSettings> settings) {
    SoundAppOptions options;
    options.settings = std::move(settings);
    return options;
}

struct MixerCase {
    float musicLevel, soundsLevel;
    bool music, sound;
    float musicDb, soundDb;
};

TEST(Sounds, MixerParametersFollowTheMasterLevelsAndTheSwitches) {
    // The expected decibels follow -80 * (1 - level): 0.5 gives -40 and 0.25 gives -60. Level 0
    // and a switched-off parameter both end at -80, so the rows with a switch off keep that level
    // above zero.
    const MixerCase cases[] = {
        {1.0f, 0.5f, true, true, 0.0f, -40.0f},
        {1.0f, 0.5f, true, false, 0.0f, -80.0f},
        {0.5f, 1.0f, false, true, -80.0f, 0.0f},
        {0.25f, 0.0f, true, true, -60.0f, -80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.musicLevel << (c.music ? " on" : " off") << ", sound "
                                        << c.soundsLevel << (c.sound ? " on" : " off"));
        SoundApp app(With(Settings(c.musicLevel, c.soundsLevel, c.music, c.sound)));
        EXPECT_FLOAT_EQ(app.Mixer("music"), c.musicDb);
        EXPECT_FLOAT_EQ(app.Mixer("sound"), c.soundDb);
        EXPECT_EQ(app.Sounds().MusicEnabled(), c.music);
        EXPECT_EQ(app.Sounds().SoundsEnabled(), c.sound);
    }
}

TEST(Sounds, ASwitchChangedLaterMovesItsParameterAndIsStored) {
    SoundApp app(With(Settings(1.0f, 0.5f)));
    app.Sounds().SoundsEnabled(false);
    EXPECT_FLOAT_EQ(app.Mixer("sound"), -80.0f);
    EXPECT_EQ(app.Stored("sound"), "False");
    app.Sounds().SoundsEnabled(true);
    // Back to -40, not 0: switching on again has to work the value out from the master level of
    // 0.5.
    EXPECT_FLOAT_EQ(app.Mixer("sound"), -40.0f);
    app.Sounds().MusicEnabled(false);
    EXPECT_FLOAT_EQ(app.Mixer("music"), -80.0f);
    EXPECT_EQ(app.Stored("music"), "False");
    EXPECT_FLOAT_EQ(app.Mixer("sound"), -40.0f);
}

TEST(Sounds, TheIosBuildTakesTheIosDefaults) {
    // All flags true here makes the iOS defaults all false, so reading the Android set would fail
    // each check below.
    SoundAppOptions options = With(Settings(1.0f, 1.0f, true, true, true));
    options.environment.platform = Corvid::PlatformType::IOS;
    SoundApp app(options);
    EXPECT_FALSE(app.Sounds().MusicEnabled());
    EXPECT_FALSE(app.Sounds().SoundsEnabled());
    EXPECT_FALSE(app.Vibrations().Enabled());
}

TEST(Sounds, WithTheSoundSwitchOffNoObjectIsMadeAndTheMusicPlaysOn) {
    SoundApp app(With(Settings(0.5f, 1.0f, true, false)));
    app.Sounds().PlayTheme(Clip("theme", 4.0f), 0.7f);
    app.Sounds().PlaySound(Clip("effect", 1.0f));
    app.Step();
    EXPECT_TRUE(app.SoundObjects().empty());
    auto* music = app.View().audioSource;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    EXPECT_FLOAT_EQ(app.Mixer("music"), -40.0f);
    // Decibels turn into a factor as 10^(dB / 20), so -40 gives 0.01 and the source's own 0.7 ends
    // at 0.007.
    EXPECT_NEAR(music->EffectiveGain(), 0.7f * 0.01f, 1e-6f);  // -40 dB of the music parameter

    app.Sounds().SoundsEnabled(true);
    app.Sounds().PlaySound(Clip("effect", 1.0f));
    // Exactly one object: the effect refused while the switch was off must not turn up once it is
    // on.
    ASSERT_EQ(app.SoundObjects().size(), 1u);
    EXPECT_EQ(app.SoundObjects()[0]->source->mixerParameter, "sound");
}

TEST(Sounds, AMissingClipPlaysNothing) {
    // Both switches are on and both levels full, so only the null clip can account for the missing
    // object.
    SoundApp app(With(Settings(1.0f, 1.0f)));
    app.Sounds().PlaySound(nullptr);
    EXPECT_TRUE(app.SoundObjects().empty());
}

// The lifetime is the delay plus the played time, which is the shorter of duration and clip; a
// negative duration stands for the whole clip. Duration 0.3 after a delay of 0.2 gives 0.5 s. A
// higher pitch uses the clip up faster: 2.0 s at pitch 2 lasts 1.0 s.
struct LifetimeCase {
    float clipLength, duration, delay;
    float lifetime;  // seconds from the call to the object's removal
    float pitch = 1.0f;
};

TEST(Sounds, AnEffectObjectLivesForItsDurationOrItsClip) {
    const LifetimeCase cases[] = {
        {2.0f, 0.3f, 0.0f, 0.3f},   // cut off
        {0.5f, -1.0f, 0.0f, 0.5f},  // whole clip
        {0.5f, 5.0f, 0.0f, 0.5f},   // longer than the clip: the clip
        {2.0f, 0.3f, 0.2f, 0.5f},   // the delay comes first
        {2.0f, -1.0f, 0.0f, 1.0f, 2.0f},  // an octave up: half the clip's time
    };
    constexpr int margin = 2;  // frames either side of the expected removal
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip " << c.clipLength << " s, duration " << c.duration << ", delay " << c.delay);
        SoundApp app(With(Settings(1.0f, 1.0f)));
        auto clip = Clip("effect", c.clipLength);
        app.Sounds().PlaySound(clip, 0.8f, c.pitch, c.delay, c.duration);
        auto sounds = app.SoundObjects();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]->source->clip, clip);
        EXPECT_FLOAT_EQ(sounds[0]->source->volume, 0.8f);
        // Adding 0.5 before the cast rounds to the nearest frame. A lifetime of 0.3 s is 18 frames
        // of 1/60 s, so the object must still exist after 16 and be gone after 20.
        int frames = static_cast<int>(c.lifetime / Testing::TestEngine::FixedStep + 0.5f);
        app.Step(frames - margin);
        EXPECT_EQ(app.SoundObjects().size(), 1u) << "removed early";
        app.Step(2 * margin);
        EXPECT_TRUE(app.SoundObjects().empty()) << "still there";
    }
}

// The authored pitch is what the device is asked to play at: a fixed one exactly, a range as draws
// that stay inside it and differ.
TEST(Sounds, TheAuthoredPitchReachesTheDevice) {
    Testing::RecordingAudioDevice device;
    SoundApp app(With(Settings(1.0f, 1.0f)));
    // Equal ends leave a range of a single pitch, so the logged text can be compared exactly.
    Corvid::Sounds::Audio fixed{Clip("fixed", 0.2f), 1.5f, 1.5f, 1.0f};
    app.GameSounds().Play(fixed);
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0], "play fixed gain 100 pitch 1.50");

    device.calls.clear();
    Corvid::Sounds::Audio ranged{Clip("ranged", 0.2f), 0.8f, 1.2f, 1.0f};
    for (int i = 0; i < 20; ++i) app.GameSounds().Play(ranged);
    std::set<std::string> pitches;
    for (const auto& call : device.calls) {
        float pitch = std::stof(call.substr(call.rfind(' ') + 1));
        EXPECT_GE(pitch, 0.8f) << call;
        EXPECT_LE(pitch, 1.2f) << call;
        // Clip and gain are the same in each call, so two texts differ only by pitch. At two
        // decimals the range 0.80 to 1.20 holds 41 values, so some of the 20 draws may repeat;
        // hence the low bound below.
        pitches.insert(call);
    }
    EXPECT_EQ(device.calls.size(), 20u);
    EXPECT_GT(pitches.size(), 5u) << "a new pitch every time";
}

struct Switches {
    bool music, sound;
};

TEST(Sounds, NestedMutingSilencesBothAndRestoresTheSwitchesWithoutStoringAnything) {
    const Switches cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        SoundApp app(With(Settings(0.5f, 0.75f, c.music, c.sound)));
        // Taken before the first mute, these are what the last matching unmute must bring back:
        // -40 and -20 with both switches on, -80 for one that is off.
        const float musicOn = app.Mixer("music"), soundOn = app.Mixer("sound");
        const std::string storedMusic = app.Stored("music"), storedSound = app.Stored("sound");

        app.Sounds().Mute();
        app.Sounds().Mute();  // a second screen mutes on top of the first
        EXPECT_FLOAT_EQ(app.Mixer("music"), -80.0f);
        EXPECT_FLOAT_EQ(app.Mixer("sound"), -80.0f);
        EXPECT_EQ(app.Sounds().MusicEnabled(), c.music);  // the toggles still show the player's switches
        EXPECT_EQ(app.Sounds().SoundsEnabled(), c.sound);
        EXPECT_EQ(app.Stored("music"), storedMusic);
        EXPECT_EQ(app.Stored("sound"), storedSound);

        app.Sounds().Unmute();
        EXPECT_FLOAT_EQ(app.Mixer("music"), -80.0f) << "the inner unmute must leave the outer mute in place";
        EXPECT_FLOAT_EQ(app.Mixer("sound"), -80.0f);

        app.Sounds().Unmute();
        EXPECT_FLOAT_EQ(app.Mixer("music"), musicOn);
        EXPECT_FLOAT_EQ(app.Mixer("sound"), soundOn);

        app.Sounds().Unmute();  // unmatched: changes nothing, and the next mute still silences
        EXPECT_FLOAT_EQ(app.Mixer("sound"), soundOn);
        // If the extra unmute had taken a mute count below zero, this mute would only bring it
        // back to zero and the sound would stay on.
        app.Sounds().Mute();
        EXPECT_FLOAT_EQ(app.Mixer("music"), -80.0f);
        EXPECT_FLOAT_EQ(app.Mixer("sound"), -80.0f);
    }
}

TEST(Sounds, WhileMutedEffectsMakeNoObjectAndASwitchChangedThenHoldsAfterTheUnmute) {
    SoundApp app(With(Settings(1.0f, 1.0f)));
    app.Sounds().Mute();
    app.Sounds().PlaySound(Clip("effect", 1.0f));
    EXPECT_TRUE(app.SoundObjects().empty());
    app.Sounds().MusicEnabled(false);  // the player turns the music off during the advertisement
    // Changing a switch while muted must not put live levels back on the mixer.
    EXPECT_FLOAT_EQ(app.Mixer("sound"), -80.0f);
    app.Sounds().Unmute();
    // The unmute works from the switches as they are now: music stays at -80 because it was turned
    // off meanwhile, sound returns to 0.
    EXPECT_FLOAT_EQ(app.Mixer("music"), -80.0f);
    EXPECT_FLOAT_EQ(app.Mixer("sound"), 0.0f);
    EXPECT_EQ(app.Stored("music"), "False");
}

TEST(Sounds, TheSwitchesOutliveARestartAndAMuteTheProgramNeverEnded) {
    // Declared outside the inner block, so the folder survives the first app, which is gone before
    // the second opens the same data.
    Testing::TempDir folder;
    {
        SoundAppOptions options = With(Settings(1.0f, 1.0f));
        options.dataPath = folder.Path();
        SoundApp first(options);
        first.Sounds().MusicEnabled(false);
        first.Vibrations().Enabled(false);
        first.Sounds().Mute();  // killed during an advertisement: no Unmute
    }
    SoundAppOptions options = With(Settings(1.0f, 1.0f, true, true, true));  // defaults all on
    options.dataPath = folder.Path();
    SoundApp second(options);
    // With all defaults on, a false here can only come from what the first app stored.
    EXPECT_FALSE(second.Sounds().MusicEnabled());
    EXPECT_TRUE(second.Sounds().SoundsEnabled());
    EXPECT_FALSE(second.Vibrations().Enabled());
    EXPECT_FLOAT_EQ(second.Mixer("music"), -80.0f);
    // At 0 and not -80: the switches are carried over, the mute is not.
    EXPECT_FLOAT_EQ(second.Mixer("sound"), 0.0f);
}

TEST(Sounds, TheFirstRunWritesTheDefaultsAtOnce) {
    // No switch is set before the checks, so what is stored must come from start-up alone.
    SoundApp app(With(Settings(1.0f, 1.0f, false, true, false)));
    EXPECT_EQ(app.Stored("music"), "False");
    EXPECT_EQ(app.Stored("sound"), "True");
    EXPECT_EQ(app.Stored("vibrations"), "False");
}

}  // namespace
