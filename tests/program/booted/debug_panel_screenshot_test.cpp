// The debug panel as a developer sees it, drawn off-screen by the OpenGL backend over the booted
// development build: the closed button, then each tab. SPLOTTER_SCREENSHOTS=DIR keeps the shots.

#include <gtest/gtest.h>

#include "debug_launch.h"
#include "platform/render.h"
#include "support/screenshot.h"
#include "platform/sdl.h"

namespace {

using namespace Corvid::DebugPanel;

using Pixels = Testing::Picture;

void ExpectNear(glm::ivec3 got, glm::ivec3 expected, const std::string& what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 12) << what;
}

class PanelScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        backend = Platform::GlRenderBackend::Create({"test", 720, 1280, true});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        launch = std::make_unique<DebugTests::DebugLaunch>(Corvid::BuildType::Debug);
        ASSERT_TRUE(launch->placed);
    }
    void TearDown() override {
        launch.reset();
        backend.reset();
    }

    Pixels Shoot(const std::string& name) { return Testing::Shoot(*backend, out.Path(), name); }

    std::unique_ptr<Platform::GlRenderBackend> backend;
    std::unique_ptr<DebugTests::DebugLaunch> launch;
    Testing::TempDir out;
};

// The tab bar: 24 units of margin, four tabs of (720 - 24) / 4 units, 140 units below the top.
constexpr int TabWidth = 174, TabLeft = 12, TabRow = 140;
const glm::ivec3 Active{0xF2, 0xC1, 0x4E}, Inactive{0x2B, 0x35, 0x50};

TEST_F(PanelScreenshot, TheButtonOverTheHomeScreenThenEveryTabActiveInTurn) {
    launch->test.Step(10);  // the home window and the level view settle
    auto closed = Shoot("debug_closed.png");
    ASSERT_EQ(closed.w, 720);
    auto button = closed.At(32, 130);  // the round button in the top-left corner, left of its letter
    EXPECT_GT(button.r, button.b + 60) << "a yellow button over the blue sky";

    auto* panel = launch->OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->TabCount(), 4);
    for (int tab = 0; tab < 4; ++tab) {
        Testing::Tap(launch->test, *panel->tabs[size_t(tab)]->TabButton);
        launch->test.Step(2);
        auto shot = Shoot("debug_tab" + std::to_string(tab) + ".png");
        ASSERT_EQ(shot.w, 720);
        for (int other = 0; other < 4; ++other)
            ExpectNear(shot.At(TabLeft + other * TabWidth + 16, TabRow), other == tab ? Active : Inactive,
                       "tab " + std::to_string(other) + " with tab " + std::to_string(tab) + " active");
        // The page covers the game: the panel's dark backdrop, not the sky, half way down the left edge.
        auto backdrop = shot.At(4, 900);
        EXPECT_LT(backdrop.b, 90) << "tab " << tab;
    }
}

// The two overlay switches turned on from the panel show the overlays once the panel is closed.
TEST_F(PanelScreenshot, TheOverlaysTurnedOnFromThePanel) {
    auto* panel = launch->OpenPanel();
    ASSERT_NE(panel, nullptr);
    Testing::Tap(launch->test, *panel->tabs[0]->TabButton);
    launch->test.Step(2);
    auto* switches = launch->FindTool<ToggleOptionsPanel>();
    ASSERT_NE(switches, nullptr);
    for (auto* view : switches->Views())
        if (view->nameLabel->text == "Visible FPS panel" || view->nameLabel->text == "Visible device info panel")
            DebugTests::TapOn(launch->test, *view->toggle);
    Shoot("debug_switches_on.png");
    Testing::Tap(launch->test, *panel->closeButton);
    launch->test.Step(40);  // the frame rate is counted over half a second
    auto shot = Shoot("debug_overlays.png");
    ASSERT_EQ(shot.w, 720);
    auto fps = launch->FindTool<FpsPanel>();
    auto info = launch->FindTool<DeviceInfoPanel>();
    ASSERT_TRUE(fps && info);
    EXPECT_TRUE(fps->target->ActiveSelf());
    EXPECT_TRUE(info->target->ActiveSelf());
    EXPECT_EQ(fps->label->text.rfind("FPS: ", 0), 0u) << fps->label->text;
    EXPECT_NE(fps->label->text, "FPS: -") << "counted";
    int green = 0;  // the frame-rate text is drawn green in the top-left corner
    for (int y = 20; y < 60; ++y)
        for (int x = 12; x < 180; ++x) {
            auto p = shot.At(x, y);
            green += p.g > p.r + 60 && p.g > p.b + 20;
        }
    EXPECT_GT(green, 40);
}

}  // namespace
