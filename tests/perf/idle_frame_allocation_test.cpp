// The idle frame of the whole program allocates nothing: the home screen with level 1 behind it,
// stepped headless. Only the frame that closes a frame-time window may (its analytics event is
// built and written then). Drawn in a window, gathering and drawing that frame allocates nothing
// either. Allocations are counted on the main thread only, so the worker threads' timing cannot
// change the figure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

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

thread_local long mainThreadAllocations = 0;

}  // namespace

// Every form of the global new and delete is replaced, so each allocation the library makes (the
// nothrow one of a stable sort's buffer, the array ones) pairs with the free below and is counted.
void* operator new(std::size_t size) {
    ++mainThreadAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++mainThreadAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// GCC cannot see that these pair with the counting operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
        const long before = mainThreadAllocations;
        test.Step();
        const long made = mainThreadAllocations - before;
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
        const long before = mainThreadAllocations;
        renderer.Render();
        made += mainThreadAllocations - before;
    }
    EXPECT_EQ(made, 0);
}

}  // namespace
