// The human model in the whole program, headless: it plays a level through the pointer path, never
// taps more than three times a second, lands its taps within +-80 ms of what it meant (and not
// always on the dot), and does not spend a ball on a mix while a sector of its colour is on the disc.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/modules.h"
#include "app/scenes.h"
#include "game/level_view/level_view.h"
#include "game/signals.h"
#include "game/splotter.h"
#include "input/input.h"
#include "level/levels.h"
#include "support/program_boot.h"

namespace {

using namespace Orvane::Levels;
using namespace Orvane::Splotter;

struct HumanLaunch {
    HumanLaunch(int level, std::uint64_t seed)
        : boot(test, [&](Splotter::LoaderSetup& setup) {
              setup.startLevel = level;
              setup.humanPlay = {true, seed};
              setup.humanRecord = record;
              setup.seed = unsigned(seed);
          }) {}
    Platform::DiContainer* Container() { return boot.Container(); }

    Platform::LogCapture log;
    Testing::TestEngine test;
    std::shared_ptr<HumanPlayRecord> record = std::make_shared<HumanPlayRecord>();
    Testing::ProgramBoot boot;
};

// Plays `level` to its end; the game's taps (frame numbers) and the hits it processed (with the ball's colour and whether the
// front ball's colour stood on the disc, unraised, when it was fired).
struct Played {
    std::vector<long> tapFrames;
    std::vector<HumanTap> taps;
    int mixesWithAMatchOnTheDisc = 0;
    int mixes = 0;
    bool ended = false;
};

Played Play(int level, std::uint64_t seed) {
    HumanLaunch launch(level, seed);
    Played played;
    EXPECT_TRUE(Testing::StepUntil(launch.test, [&] { return launch.Container() != nullptr; }));
    auto& container = *launch.Container();
    auto& time = container.Resolve<Platform::FrameTime>();
    auto& views = container.Resolve<ILevelViewProvider>();
    auto taps = container.Resolve<Orvane::Input::IInputProvider>().OnTap().Subscribe([&](glm::vec2) { played.tapFrames.push_back(time.frameCount); });
    bool matchOnDisc = false;
    auto collisions = container.Resolve<Platform::SignalBus>().Subscribe<BulletCollision>([&](const BulletCollision& hit) {
        matchOnDisc = false;
        if (auto* view = views.Level(); view && view->HitTarget)
            for (auto* sector : view->HitTarget->ActiveElements()) matchOnDisc |= !sector->isShifted && sector->color == hit.BulletColor;
    });
    auto hits = container.Resolve<Platform::SignalBus>().Subscribe<HitProcessed>([&](const HitProcessed& hit) {
        if (hit.result != HitResult::Mix) return;
        ++played.mixes;
        played.mixesWithAMatchOnTheDisc += matchOnDisc ? 1 : 0;
    });
    played.ended = Testing::StepUntil(launch.test, [&] { return launch.record->won.has_value(); }, Testing::TestEngine::FixedStep, 60 * 60 * 10);
    played.taps = launch.record->tapLog;
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
    return played;
}

TEST(HumanPlayer, TapsAtMostThreeTimesASecondWithinItsTimingErrorThroughThePointer) {
    std::vector<double> errors;
    for (int level : {2, 4, 9}) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            auto played = Play(level, seed);
            ASSERT_TRUE(played.ended) << "the level did not end in ten minutes of play";
            ASSERT_FALSE(played.taps.empty());
            EXPECT_FALSE(played.tapFrames.empty()) << "its presses reach the game as taps";
            for (size_t i = 1; i < played.tapFrames.size(); ++i)
                EXPECT_GE(played.tapFrames[i] - played.tapFrames[i - 1], 20) << "taps " << i - 1 << " and " << i << " (frames at 60 Hz)";
            for (size_t i = 1; i < played.taps.size(); ++i)
                EXPECT_GE(played.taps[i].pressed - played.taps[i - 1].pressed, 1.0 / 3 - 1e-6) << "presses " << i - 1 << " and " << i;
            for (auto& tap : played.taps) {
                const double error = tap.pressed - tap.intended;
                EXPECT_GE(error, -0.08 - 1e-6);
                EXPECT_LE(error, 0.08 + 1.0 / 60 + 1e-6) << "the finger goes down on the first frame at or after the planned moment";
                errors.push_back(error);
            }
        }
    }
    const auto [low, high] = std::minmax_element(errors.begin(), errors.end());
    EXPECT_LT(*low, -0.03) << "some taps land early";
    EXPECT_GT(*high, 0.03) << "some land late";
}

TEST(HumanPlayer, DoesNotMixWhileASectorOfTheBallsColourIsOnTheDisc) {
    // Level 6 (discolour, mixes unlocked) and 9 (generated colours, raised sectors): mixes are open to it there.
    int mixes = 0;
    for (int level : {6, 9}) {
        for (std::uint64_t seed : {3u, 4u, 5u}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            auto played = Play(level, seed);
            ASSERT_TRUE(played.ended);
            EXPECT_EQ(played.mixesWithAMatchOnTheDisc, 0);
            mixes += played.mixes;
        }
    }
    RecordProperty("mixes", mixes);
}

}  // namespace
