// The idle frame of the whole program allocates nothing: the home screen with level 1 behind it,
// stepped headless. Only the frame that closes a frame-time window may (its analytics event is
// built and written then). Drawn in a window, gathering and drawing that frame allocates nothing
// either. Allocations are counted on the main thread only, so the worker threads' timing cannot
// change the figure.

#include <gtest/gtest.h>

#include <vector>

#include "main_thread_allocations.h"
#include "support/program_boot.h"
#include "game/splotter.h"
#include "platform/render.h"
#include "platform/sdl.h"
#include "game/analytics/fps_counter.h"
#include "game/completion/completion.h"
#include "game/explain/explain.h"
#include "game/hits/hits.h"
#include "game/tutorials/tutorials.h"

namespace {

TEST(IdleFrame, AllocatesNothingOutsideTheFrameThatClosesAFrameTimeWindow) {
    Testing::TestEngine test;
    Testing::ProgramBoot boot(test);
    auto inGame = [&] {
        auto* active = test.Engine().Scenes().ActiveScene();
        return boot.Container() && active && active->Name() == Corvid::Flow::Scenes::Game;
    };
    ASSERT_TRUE(Testing::StepUntil(test, inGame));
    test.Step(300);  // the home window's entrance and the first level's set-up
    bool windowClosed = false;
    auto closed = boot.Container()->Resolve<Platform::SignalBus>().Subscribe<Orvane::Game::Analytics::FPSAnalyzed>(
        [&] { windowClosed = true; });
    int windowsClosed = 0;
    std::vector<long> allocatingFrames;  // reserved: the test's own bookkeeping allocates nothing while it counts
    allocatingFrames.reserve(3000);
    for (long frame = 0; frame < 3000; ++frame) {
        windowClosed = false;
        const long before = Testing::MainThreadAllocations();
        test.Step();
        const long made = Testing::MainThreadAllocations() - before;
        if (windowClosed) ++windowsClosed;
        else if (made > 0) allocatingFrames.push_back(frame);
    }
    EXPECT_GE(windowsClosed, 2);  // 1200 frames a window: the exclusion above is the one intended
    EXPECT_EQ(allocatingFrames.size(), 0u) << "first allocating frame: " << (allocatingFrames.empty() ? -1 : allocatingFrames[0]);
}

// Once the labels' textures and the driver's shader variants exist, a steady frame is gathered from
// the scenes and drawn (at the multisampled default level, resolved into the window) without one.
TEST(IdleFrame, DrawingASteadyWindowedFrameAllocatesNothing) {
    Testing::TestEngine test;
    auto backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    Testing::ProgramBoot boot(test);
    ASSERT_TRUE(Testing::StepUntil(test, [&] {
        auto* active = test.Engine().Scenes().ActiveScene();
        return boot.Container() && active && active->Name() == Corvid::Flow::Scenes::Game;
    }));
    test.Step(300);  // the home window's entrance and the first level's set-up
    Platform::FrameRenderer renderer(*backend);
    for (int frame = 0; frame < 10; ++frame) {
        test.Step();
        renderer.Render();
    }
    ASSERT_FALSE(renderer.LastFrame().ui.empty());  // labels and panels are drawn, not only the scene
    long made = 0;
    for (int frame = 0; frame < 120; ++frame) {
        test.Step();
        const long before = Testing::MainThreadAllocations();
        renderer.Render();
        made += Testing::MainThreadAllocations() - before;
    }
    EXPECT_EQ(made, 0);
}

}  // namespace
