// Authored levels played through the whole program as a player would: `--level N`, then taps on
// the screen timed by looking at the disc. One level per completion mode is won by tapping only
// when the front ball will clear the sector at the bottom, and lost by tapping when it will not.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/autoplay/shot_forecast.h"
#include "game/splotter.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"
#include "input/input.h"
#include "level/levels.h"
#include "platform/input.h"
#include "support/program_boot.h"

namespace {

using namespace Orvane::Levels;
using namespace Orvane::Splotter;
using Testing::Launch;
using Testing::StepUntil;

// The first level number past the tutorials (whose every ball suits every sector) played with
// `mode`; 0 when none is authored.
int FirstLevelWith(ILevelProvider& levels, LevelCompletionMode mode) {
    for (int number = 1; number <= 40; ++number) {
        auto config = levels.GetLevelByNumber(number).Config;
        if (config->LevelCompletionMode == mode && config->LevelId.rfind("tutorial", 0) != 0) return number;
    }
    return 0;
}

// Plays as a person would, judging each shot by the sector that will be at the bottom when the ball
// arrives (the game's own forecast, which the autoplay bot uses too); taps go through the screen.
class Player {
public:
    explicit Player(Launch& launch)
        : launch(launch),
          states(launch.Container().Resolve<ILevelStateProvider>()),
          views(launch.Container().Resolve<ILevelViewProvider>()),
          forecast(views, launch.Container().Resolve<IBulletsColorProvider>(), launch.Container().Resolve<IHitResolver>()),
          hits(launch.Container().Resolve<Platform::SignalBus>().Subscribe<HitProcessed>([this](const HitProcessed&) { settling = 20; })) {}

    // A colour-mix tutorial on the way is read and closed, as a person would.
    bool Started() {
        return StepUntil(launch.test, [&] {
            if (auto* tutorial = Testing::CurrentWindow<MixTutorialWindow>(launch.Container()); tutorial && tutorial->closeButton)
                Testing::Tap(launch.test, *tutorial->closeButton);
            Step();
            return states.CurrentState() == LevelState::Started && forecast.CanFire();
        });
    }
    LevelState State() const { return states.CurrentState(); }

    // Taps whenever the shot will do one of `wanted` (on a bare disc, any shot), once the disc has
    // settled from the last hit, until the level ends. False if it never does.
    bool PlayToTheEnd(std::initializer_list<HitResult> wanted, int maxFrames = 60 * 240) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (State() != LevelState::Started) return true;
            if (settling == 0 && forecast.CanFire() && (forecast.Bare() || forecast.Sure(wanted, TapDelay))) Tap();
            else Step();
        }
        return false;
    }

    // Taps only when the front ball will not clear a sector (a miss, or a mix that wastes it); a ball
    // that finds no such moment in a few seconds is spent on a good shot. Until the level ends.
    bool PlayBadly(int maxFrames = 60 * 240) {
        int waited = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (State() != LevelState::Started) return true;
            bool canFire = settling == 0 && forecast.CanFire() && !forecast.Bare();
            if (canFire && forecast.Sure({HitResult::Fail, HitResult::Mix}, TapDelay)) {
                Tap();
                waited = 0;
            } else if (canFire && ++waited > 60 * 4 && forecast.Sure({HitResult::Destroy, HitResult::Divide, HitResult::Push}, TapDelay)) {
                Tap();
                waited = 0;
            } else {
                Step();
            }
        }
        return false;
    }

private:
    static constexpr float TapDelay = 2 * Testing::TestEngine::FixedStep;  // the tap's own two frames

    void Step() {
        if (settling > 0) --settling;
        launch.test.Step();
        forecast.Observe(Testing::TestEngine::FixedStep);
    }
    // A tap in the middle of the screen, as a finger gives it; the next frames carry it.
    void Tap() {
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Down, {360, 900});
        Step();
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Up, {360, 900});
        Step();
    }

    Launch& launch;
    ILevelStateProvider& states;
    ILevelViewProvider& views;
    ShotForecast forecast;
    int settling = 0;  // frames until the disc's layout has settled from the last hit
    Platform::Connection hits;
};

class PlayThrough : public ::testing::TestWithParam<LevelCompletionMode> {};

TEST_P(PlayThrough, TimedTapsWinTheLevelAndWrongTapsLoseIt) {
    int number = 0;
    {
        Testing::TempDir scout;
        Launch probe(scout.Path());
        ASSERT_TRUE(probe.placed);
        number = FirstLevelWith(probe.Levels(), GetParam());
    }
    ASSERT_GT(number, 0) << "no authored level plays this mode";
    SCOPED_TRACE("level " + std::to_string(number));

    {
        Testing::TempDir data;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
        ASSERT_TRUE(launch.placed);
        Player player(launch);
        ASSERT_TRUE(player.Started());
        // Clearing modes take only shots that remove or push back a sector; the others any good shot.
        bool clearing = GetParam() != LevelCompletionMode::UseAllBullets;
        bool ended = clearing ? player.PlayToTheEnd({HitResult::Destroy, HitResult::Divide, HitResult::Push})
                              : player.PlayToTheEnd({HitResult::Destroy, HitResult::Divide, HitResult::Push, HitResult::Mix});
        ASSERT_TRUE(ended) << "the level never ended";
        EXPECT_EQ(player.State(), LevelState::Completing) << "well-timed taps win";
        EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
    }
    {
        Testing::TempDir data;
        Launch launch(data.Path(), "", Testing::TestEngine::FixedStep, number);
        ASSERT_TRUE(launch.placed);
        Player player(launch);
        ASSERT_TRUE(player.Started());
        ASSERT_TRUE(player.PlayBadly()) << "the level never ended";
        EXPECT_EQ(player.State(), LevelState::Failing) << "taps on the wrong sectors lose";
    }
}

std::string ModeName(const ::testing::TestParamInfo<LevelCompletionMode>& info) {
    static const char* const names[] = {"DestroyAllSectors", "UseAllBullets", "DiscolorAllSectors", "EraseAllSectors"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PlayThrough,
                         ::testing::Values(LevelCompletionMode::DestroyAllSectors, LevelCompletionMode::UseAllBullets,
                                           LevelCompletionMode::DiscolorAllSectors, LevelCompletionMode::EraseAllSectors),
                         ModeName);

}  // namespace
