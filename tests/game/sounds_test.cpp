// The game's sounds: the shipped asset names a clip for every kind of strike and for the level's end,
// each strike plays its own (a discolour unlike a mix or a destroy), the level signals play theirs,
// and the music starts with the program.

#include <gtest/gtest.h>

#include <functional>

#include "game/explain/strike_kind.h"
#include "game/hits/hit_report.h"
#include "game/sounds/splotter_sounds.h"
#include "level/levels.h"
#include "support/recording_audio.h"
#include "support/sound_app.h"

namespace {

using Orvane::Splotter::HitResult;
using Orvane::Splotter::SectorStruck;
using Orvane::Splotter::StrikeKind;
using Orvane::Splotter::SplotterGameSounds;
using Orvane::Splotter::SplotterSoundSettings;

// The game's sounds over the shipped asset, with the signals they listen to declared.
class GameSoundsTest : public testing::Test {
protected:
    // The options are complete, with their temporary engine already gone, before the application
    // under test is constructed from them.
    GameSoundsTest() : app(Options()) {}

    // Loads the shipped settings once and shares them between the options and the container, so
    // the tests compare against the very object the sounds use.
    static Testing::SoundAppOptions Options() {
        Testing::SoundAppOptions options;
        Testing::TestEngine loader;  // the clips load through a current engine
        auto settings = Platform::LoadSettingsAsset<SplotterSoundSettings>(loader.Engine().GetResources(),
                                                                           "Settings/SplotterSoundSettings");
        options.settings = settings;
        // The settings are captured by value because the binder outlives this function, whose
        // locals are gone when it runs.
        options.bindGameSounds = [settings](Corvid::AppContainer& c) {
            c.Bind<SplotterSoundSettings>().FromInstance(settings);
            auto& bus = c.Resolve<Platform::SignalBus>();
            // The signals are declared before the sounds are bound, so that they are known to the
            // bus by the time the sounds come to listen.
            bus.DeclareSignal<SectorStruck>();
            Orvane::Levels::DeclareLevelSignals(bus);
            c.Bind<Corvid::Sounds::GameSounds, SplotterGameSounds, SplotterGameSounds>().AsSingle();
        };
        return options;
    }

    const SplotterSoundSettings& Settings() { return app.Container().Resolve<SplotterSoundSettings>(); }

    // The clips of the sound objects made by `fire`.
    template <class F>
    std::vector<std::string> ClipsPlayedBy(F fire) {
        // Only objects added during the call count: with 2 sound objects before and 3 after, the
        // clip at index 2 is reported. This needs the list to grow at its end and the sound to
        // start within the signal's call.
        auto before = app.SoundObjects().size();
        fire();
        std::vector<std::string> clips;
        auto sounds = app.SoundObjects();
        for (size_t i = before; i < sounds.size(); ++i) clips.push_back(sounds[i]->source->clip->Name());
        return clips;
    }

    Testing::SoundApp app;
};

TEST_F(GameSoundsTest, TheShippedAssetHasARealClipForEverySound) {
    const auto& settings = Settings();
    for (auto kind : {StrikeKind::Push, StrikeKind::Destroy, StrikeKind::Divide, StrikeKind::Mix, StrikeKind::Fail, StrikeKind::Discolour}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Looked up with find, so a kind missing from the asset fails with its number in the
        // trace, where at() would throw out of the loop.
        auto it = settings.hits.find(kind);
        ASSERT_NE(it, settings.hits.end());
        ASSERT_NE(it->second.clip, nullptr);
        // The lower bound in seconds catches a clip that loaded with practically no sound in it.
        EXPECT_GT(it->second.clip->Length(), 0.05f);
        EXPECT_LT(it->second.clip->Length(), 1.0f) << "a hit sound is short";
    }
    for (const auto* audio : {&settings.tap, &settings.levelCompleted, &settings.levelFailed}) {
        ASSERT_NE(audio->clip, nullptr);
        EXPECT_GT(audio->clip->Length(), 0.05f);
    }
    ASSERT_NE(settings.music.clip, nullptr);
    // The bound is only a sanity check that this is a track and not a short effect; the length of
    // the loop has its own test.
    EXPECT_GT(settings.music.clip->Length(), 2.0f);
}

TEST_F(GameSoundsTest, EachKindOfStrikePlaysItsOwnClip) {
    // result, ball, sector before, sector after: a whitening destroy or mix is a discolour.
    const struct {
        // The sector's colour after the strike decides between the clips: blue turned green is a
        // mix, blue turned white a discolour. Red on a white sector stays a mix, since only the
        // colour afterwards counts.
        SectorStruck struck;
        const char* clip;
    } cases[] = {
        {{HitResult::Push, "red", "blue", ""}, "Sounds/hit_push"},
        {{HitResult::Destroy, "red", "red", ""}, "Sounds/hit_destroy"},
        {{HitResult::Divide, "red", "red", ""}, "Sounds/hit_divide"},
        {{HitResult::Mix, "yellow", "blue", "green"}, "Sounds/hit_mix"},
        {{HitResult::Mix, "red", "white", "red"}, "Sounds/hit_mix"},
        {{HitResult::Destroy, "red", "red", "white"}, "Sounds/hit_discolour"},
        {{HitResult::Mix, "black", "blue", "white"}, "Sounds/hit_discolour"},
        {{HitResult::Fail, "red", "blue", ""}, "Sounds/hit_miss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.struck.BulletColor + " on " + c.struck.SectorColor + " -> " + c.clip);
        // The whole list is compared, so a discolour that also played the mix or destroy clip
        // would fail, as would silence.
        EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().Fire(c.struck); }), std::vector<std::string>{c.clip});
    }
}

TEST_F(GameSoundsTest, TheLevelsEndPlaysItsSoundAndAHitIsSilentWhileSoundsAreOff) {
    EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelCompleting{}); }),
              std::vector<std::string>{"Sounds/level_completed"});
    EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelFailing{}); }),
              std::vector<std::string>{"Sounds/level_failed"});
    app.Sounds().SoundsEnabled(false);
    // The signal still reaches its listeners; with sounds off no sound object may be made at all,
    // not merely a silent one.
    EXPECT_TRUE(ClipsPlayedBy([&] { app.Bus().Fire(SectorStruck{HitResult::Push, "red", "blue"}); }).empty());
}

// Presets by number: Success 1, Warning 2, Failure 3, MediumImpact 5.
TEST_F(GameSoundsTest, AStrikeAMissAWinAndALossVibrateWithTheirPresetsWhileVibrationIsOn) {
    // Each row holds a function because the rows fire signals of different types, some plainly and
    // some with their interfaces.
    const struct {
        const char* what;
        std::function<void()> fire;
        const char* haptic;
    } cases[] = {
        {"push", [&] { app.Bus().Fire(SectorStruck{HitResult::Push, "red", "blue"}); }, "preset 5"},
        {"mix", [&] { app.Bus().Fire(SectorStruck{HitResult::Mix, "yellow", "blue", "green"}); }, "preset 5"},
        {"miss", [&] { app.Bus().Fire(SectorStruck{HitResult::Fail, "red", "blue"}); }, "preset 2"},
        {"win", [&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelCompleting{}); }, "preset 1"},
        {"loss", [&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelFailing{}); }, "preset 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each row starts with an empty list, so earlier vibrations can't be
        // counted here.
        Testing::RecordingHaptics haptics;
        // Has to be set again in each round, because the end of the previous one left it off.
        app.Vibrations().Enabled(true);
        c.fire();
        EXPECT_EQ(haptics.played, std::vector<std::string>{c.haptic});
        app.Vibrations().Enabled(false);
        c.fire();
        // The one entry is from the first firing; the second, with the switch off, must add
        // nothing.
        EXPECT_EQ(haptics.played.size(), 1u) << "the vibration switch is off";
    }
}

TEST_F(GameSoundsTest, TheMusicLoopsFromTheStartThroughTheMusicParameter) {
    auto* music = app.View().audioSource;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->Name(), "Sounds/music_loop");
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->mixerParameter, "music");
    // Runs the length of the clip and 30 frames more, so a track that didn't loop would have ended
    // by now.
    app.Step(static_cast<int>(music->clip->Length() / Testing::TestEngine::FixedStep) + 30);
    EXPECT_TRUE(music->IsPlaying()) << "the loop ended";
    // The volume maps linearly to decibels: 1 gives 0 dB, 0.75 gives -20 dB and 0 gives -80 dB.
    EXPECT_FLOAT_EQ(app.Mixer("music"), (1.0f - Settings().masterMusicVolume) * -80.0f);
}

// The device loops the track itself: across two turns of the loop it is started once and never
// stopped, so the player never fades it out and starts it again.
TEST_F(GameSoundsTest, TheMusicIsStartedOnceAndTheDeviceLoopsIt) {
    // Made before the second program so that it hears the music's very first start; the fixture's
    // own program began earlier and can't be used for this.
    Testing::RecordingAudioDevice device;
    Testing::SoundApp program(Options());
    auto* music = program.View().audioSource;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_GE(music->clip->Length(), 30.0f) << "a loop of half a minute at least";
    // Passes the loop's end twice. A clip of 30 seconds at sixty steps a second takes about 3630
    // steps.
    program.Step(static_cast<int>(2.0f * music->clip->Length() / Testing::TestEngine::FixedStep) + 30);
    std::vector<std::string> musicCalls;
    // Starts are picked out by the clip's name, but anything beginning with "stop" is kept
    // whatever it names, so a stop can't slip by unnoticed.
    for (const auto& call : device.calls)
        if (call.find("music_loop") != std::string::npos || call.rfind("stop", 0) == 0) musicCalls.push_back(call);
    // The device writes its gain as a whole percentage, so the expected one is cut down to an
    // integer too: volume 0.5 at 0 dB is 50.
    int gain = int(Settings().music.volume * Platform::DecibelsToGain(app.Mixer("music")) * 100);
    // Equality with a single entry covers the three claims at once: it was started, not started
    // again, and not stopped.
    EXPECT_EQ(musicCalls, std::vector<std::string>{"play Sounds/music_loop gain " + std::to_string(gain) + " pitch 1.00"});
}

}  // namespace
