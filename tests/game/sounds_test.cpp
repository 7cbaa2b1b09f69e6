// The game's sounds: the shipped asset names a clip for every kind of hit and for the level's end,
// each hit plays its own, the level signals play theirs, and the music starts with the program.

#include <gtest/gtest.h>

#include "game/signals.h"
#include "game/sounds/splotter_sounds.h"
#include "level/levels.h"
#include "support/sound_app.h"

namespace {

using Orvane::Splotter::HitProcessed;
using Orvane::Splotter::HitResult;
using Orvane::Splotter::SplotterGameSounds;
using Orvane::Splotter::SplotterSoundSettings;

// The game's sounds over the shipped asset, with the signals they listen to declared.
class GameSoundsTest : public testing::Test {
protected:
    GameSoundsTest() : app(Options()) {}

    // Static because it runs in the constructor's initializer list, before `app` exists. The
    // loading engine ends with this function; the settings live on through the shared pointer held
    // by the options and captured by value in the lambda.
    static Testing::SoundAppOptions Options() {
        Testing::SoundAppOptions options;
        Testing::TestEngine loader;  // the clips load through a current engine
        auto settings = Platform::LoadSettingsAsset<SplotterSoundSettings>(loader.Engine().GetResources(),
                                                                           "Settings/SplotterSoundSettings");
        options.settings = settings;
        options.bindGameSounds = [settings](Corvid::AppContainer& c) {
            c.Bind<SplotterSoundSettings>().FromInstance(settings);
            // The signals are declared before the sounds that listen to them are bound.
            auto& bus = c.Resolve<Platform::SignalBus>();
            bus.DeclareSignal<HitProcessed>();
            Orvane::Levels::DeclareLevelSignals(bus);
            c.Bind<Corvid::Sounds::GameSounds, SplotterGameSounds, SplotterGameSounds>().AsSingle();
        };
        return options;
    }

    const SplotterSoundSettings& Settings() { return app.Container().Resolve<SplotterSoundSettings>(); }

    // The clips of the sound objects made by `fire`.
    template <class F>
    std::vector<std::string> ClipsPlayedBy(F fire) {
        // Counts the sound objects first and then reads only those added after that index: with 3
        // before and 4 after, just index 3 is returned. This relies on new objects going to the
        // end of the list. An empty result means nothing was played.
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
    for (auto result : {HitResult::Push, HitResult::Destroy, HitResult::Divide, HitResult::Mix, HitResult::Fail}) {
        SCOPED_TRACE(static_cast<int>(result));
        auto it = settings.hits.find(result);
        // These two asserts guard the reads below: a missing entry or a null clip ends the test
        // here instead of being dereferenced.
        ASSERT_NE(it, settings.hits.end());
        ASSERT_NE(it->second.clip, nullptr);
        // Lengths are in seconds. The lower bound rejects an empty or nearly empty clip that would
        // load without error and not be heard.
        EXPECT_GT(it->second.clip->Length(), 0.05f);
        EXPECT_LT(it->second.clip->Length(), 1.0f) << "a hit sound is short";
    }
    for (const auto* audio : {&settings.tap, &settings.levelCompleted, &settings.levelFailed}) {
        ASSERT_NE(audio->clip, nullptr);
        EXPECT_GT(audio->clip->Length(), 0.05f);
    }
    ASSERT_NE(settings.music.clip, nullptr);
    EXPECT_GT(settings.music.clip->Length(), 2.0f);
}

TEST_F(GameSoundsTest, EachKindOfHitPlaysItsOwnClip) {
    const std::pair<HitResult, const char*> cases[] = {
        {HitResult::Push, "Sounds/hit_push"},       {HitResult::Destroy, "Sounds/hit_destroy"},
        {HitResult::Divide, "Sounds/hit_divide"},   {HitResult::Mix, "Sounds/hit_repaint"},
        {HitResult::Fail, "Sounds/hit_miss"},
    };
    for (auto [result, clip] : cases) {
        SCOPED_TRACE(clip);
        // The whole list is compared, so a hit that plays a second clip as well as its own fails
        // too.
        EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().Fire(HitProcessed{result}); }), std::vector<std::string>{clip});
    }
}

TEST_F(GameSoundsTest, TheLevelsEndPlaysItsSoundAndAHitIsSilentWhileSoundsAreOff) {
    EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelCompleting{}); }),
              std::vector<std::string>{"Sounds/level_completed"});
    EXPECT_EQ(ClipsPlayedBy([&] { app.Bus().FireWithInterfaces(Orvane::Levels::LevelFailing{}); }),
              std::vector<std::string>{"Sounds/level_failed"});
    // Switched off last, since it stays off for the rest of the test. Each test builds its own
    // fixture and app, so the others still start with their own setting.
    app.Sounds().SoundsEnabled(false);
    EXPECT_TRUE(ClipsPlayedBy([&] { app.Bus().Fire(HitProcessed{HitResult::Push}); }).empty());
}

TEST_F(GameSoundsTest, TheMusicLoopsFromTheStartThroughTheMusicParameter) {
    // No signal is fired in this test: the music must already be on the view's source once the app
    // is up.
    auto* music = app.View().audioSource;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->Name(), "Sounds/music_loop");
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->mixerParameter, "music");
    // Steps through one full length of the clip and 30 steps more, so a source that does not loop
    // would have stopped by the check. A 4 second clip at a step of 0.02 would take 200 + 30
    // steps.
    app.Step(static_cast<int>(music->clip->Length() / Testing::TestEngine::FixedStep) + 30);
    EXPECT_TRUE(music->IsPlaying()) << "the loop ended";
    // The master volume maps linearly onto the mixer parameter: 1 gives 0, 0.5 gives -40 and 0
    // gives -80.
    EXPECT_FLOAT_EQ(app.Mixer("music"), (1.0f - Settings().masterMusicVolume) * -80.0f);
}

}  // namespace
