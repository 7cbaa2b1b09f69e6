// The bot's frames between hits allocate nothing: from a level's first hit to its end, a frame in
// which no finger went down or up and no ball arrived is as quiet as an idle one, however the disc,
// the balls and the effects of the last hit are still moving. The hit's own frame may allocate (it
// spawns labels, sounds and sectors), and so may the frame that closes a frame-time window (its
// analytics event is built and written then).

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/lab/run_extras.h"
#include "game/analytics/fps_counter.h"
#include "game/autoplay/auto_player.h"
#include "game/signals.h"
#include "game/splotter.h"
#include "input/input.h"
#include "level/levels.h"
#include "main_thread_allocations.h"
#include "support/program_boot.h"

namespace {

TEST(AutoplayFrame, AllocatesNothingBetweenHits) {
    Testing::TestEngine test;
    Testing::ProgramBoot boot(test, [](Splotter::LoaderSetup& setup) {
        setup.autoplay = {true, std::nullopt};
        setup.autoplayRecord = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    });
    ASSERT_TRUE(Testing::StepUntil(test, [&] {
        auto* active = test.Engine().Scenes().ActiveScene();
        return boot.Container() && active && active->Name() == Corvid::Flow::Scenes::Game &&
               boot.Container()->HasBinding<Orvane::Splotter::Lab::RunExtras>();
    }));
    auto& container = *boot.Container();
    auto& bus = container.Resolve<Platform::SignalBus>();
    auto& input = container.Resolve<Orvane::Input::IInputProvider>();
    bool started = false, hit = false, eventful = false;
    int levelsWithHits = 0;
    auto start = bus.Subscribe<Orvane::Levels::LevelStarted>([&] { started = eventful = true, hit = false; });
    auto ending = bus.Subscribe<Orvane::Levels::ILevelEnding>([&] { started = false; });
    auto arrived = bus.Subscribe<Orvane::Splotter::BulletCollision>([&] {
        if (!hit) ++levelsWithHits;
        eventful = hit = true;
    });
    auto windowClosed = bus.Subscribe<Orvane::Game::Analytics::FPSAnalyzed>([&] { eventful = true; });
    auto downs = input.OnPointerDown().Subscribe([&](glm::vec2) { eventful = true; });
    auto ups = input.OnPointerUp().Subscribe([&](glm::vec2) { eventful = true; });  // a shot leaves on the release
    test.Step(600);  // into the first levels, past their first-time set-up
    levelsWithHits = 0;
    std::vector<long> allocatingFrames;  // reserved: the test's own bookkeeping allocates nothing while it counts
    allocatingFrames.reserve(8000);
    long made = 0;
    for (long frame = 0; frame < 8000; ++frame) {
        eventful = false;
        const bool hitBefore = hit;
        const long before = Testing::MainThreadAllocations();
        test.Step();
        const long frameMade = Testing::MainThreadAllocations() - before;
        if (started && hitBefore && !eventful && frameMade > 0) allocatingFrames.push_back(frame), made += frameMade;
    }
    EXPECT_GE(levelsWithHits, 3);  // the bot played on: the frames counted are those of several levels
    EXPECT_EQ(allocatingFrames.size(), 0u) << made << " allocations; first allocating frame: "
                                           << (allocatingFrames.empty() ? -1 : allocatingFrames[0]);
}

}  // namespace
