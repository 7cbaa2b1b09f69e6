// The panel widgets: the sliding panel and the safe-area fitter.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/render.h"
#include "ui/ui.h"
#include "ui/widgets/safe_area_scaler.h"
#include "ui/widgets/slide_out_rectangle.h"
#include "ui_test_support.h"

namespace {

using Orvane::Shared::Tools::Ui::SlideOutRectangle;
using Orvane::Shared::Tools::Ui::SlidingDirection;
using Orvane::Ui::SafeAreaScaler;
using UiTesting::FramesFor;

// A 200 x 100 panel in the middle of the screen whose body rests at (10, 20), scaled by 2.
struct Panel {
    // Everything is set before SetActive(true), because the slider works out its two end positions
    // from the body's place, the direction and the startup state. The subscriptions come after it,
    // so the counters see later toggles and nothing from startup. The handlers capture this, so a
    // Panel must stay where it was built.
    explicit Panel(Testing::TestEngine& test, SlidingDirection direction, bool activeAtStartup, float additional = 0.0f)
        : tweens(test.Engine()) {
        auto& object = UiTesting::Sleeping(test, "Drawer");
        auto& own = object.AddComponent<Platform::RectTransform>();
        own.sizeDelta = {200.0f, 100.0f};
        auto& bodyObject = object.CreateChild("Body");
        body = &bodyObject.AddComponent<Platform::RectTransform>();
        body->anchoredPosition = {10.0f, 20.0f};
        bodyObject.GetTransform().localScale = glm::vec3(2.0f);
        slider = &object.AddComponent<SlideOutRectangle>();
        slider->Inject(tweens);
        slider->slidingBody = body;
        slider->slidingDirection = direction;
        slider->isActiveAtStartup = activeAtStartup;
        slider->normalizedSlidingPart = 0.5f;
        slider->additionalSlideValue = additional;
        object.SetActive(true);
        ons = slider->OnTogglingOn().Subscribe([this] { ++on; });
        offs = slider->OnTogglingOff().Subscribe([this] { ++off; });
    }
    // Declared first and so destroyed last, after the connections whose handlers write to the
    // counters.
    Platform::TweenFactory tweens;
    Platform::RectTransform* body = nullptr;
    SlideOutRectangle* slider = nullptr;
    int on = 0;
    int off = 0;
    Platform::Connection ons, offs;
};

// The anchor is the midpoint between in and out, and the body's rest position is one of those
// ends. Upside starting in: 0.5 x 100 x 2 = 100 of travel, so the midpoint is 20 + 50 = 70.
// Starting out, the body rests at the far end and the midpoint is 20 - 50 = -30.
struct PanelSlideCase {
    const char* name;
    SlidingDirection direction;
    bool activeAtStartup;
    glm::vec2 transition;  // direction x sliding share 0.5 x the panel's size on that axis x the body's scale 2
    glm::vec2 anchor;
};

class SlidingPanel : public ::testing::TestWithParam<PanelSlideCase> {};

TEST_P(SlidingPanel, TravelsItsShareOfTheRectangleBetweenInAndOut) {
    const auto& c = GetParam();
    Testing::TestEngine test;
    Panel panel(test, c.direction, c.activeAtStartup, 5.0f);
    EXPECT_EQ(panel.slider->TransitionVector(), c.transition);
    EXPECT_EQ(panel.slider->SlidingAnchor(), c.anchor);
    EXPECT_EQ(panel.slider->IsCurrentlyOut(), c.activeAtStartup);

    // The additional 5 pushes both ends outwards along the direction. For UpsideStartingIn, out is
    // 70 + 50 + 5 = 125 and in is 70 - 50 - 5 = 15, so coming back in lands 5 below the place
    // where the body first rested.
    glm::vec2 unit = glm::normalize(c.transition);
    glm::vec2 out = c.anchor + c.transition * 0.5f + unit * 5.0f;
    glm::vec2 in = c.anchor - c.transition * 0.5f - unit * 5.0f;
    panel.slider->SetSliderState(!c.activeAtStartup, 0.3f);
    // The state and the event change when the slide begins, not when it ends, so they are checked
    // before any frame is stepped.
    EXPECT_EQ(panel.slider->IsCurrentlyOut(), !c.activeAtStartup);
    EXPECT_EQ(panel.on + panel.off, 1);
    EXPECT_EQ(c.activeAtStartup ? panel.off : panel.on, 1);
    test.Step(FramesFor(0.3f));
    EXPECT_EQ(panel.body->anchoredPosition, c.activeAtStartup ? in : out);

    // Sliding back must reach the other end and raise the opposite event, leaving both counters at
    // one.
    panel.slider->SetSliderState(c.activeAtStartup, 0.3f);
    test.Step(FramesFor(0.3f));
    EXPECT_EQ(panel.body->anchoredPosition, c.activeAtStartup ? out : in);
    EXPECT_EQ(panel.on, 1);
    EXPECT_EQ(panel.off, 1);
}

// The sideways cases use the width: 0.5 x 200 x 2 = 200. Left starting in has its midpoint 100
// further left, at 10 - 100 = -90. Right starting out gets the same midpoint, since its rest
// position is the right-hand end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlidingPanel,
    ::testing::Values(PanelSlideCase{"UpsideStartingIn", SlidingDirection::Upside, false, {0.0f, 100.0f}, {10.0f, 70.0f}},
                      PanelSlideCase{"UpsideStartingOut", SlidingDirection::Upside, true, {0.0f, 100.0f}, {10.0f, -30.0f}},
                      PanelSlideCase{"DownsideStartingIn", SlidingDirection::Downside, false, {0.0f, -100.0f}, {10.0f, -30.0f}},
                      PanelSlideCase{"LeftStartingIn", SlidingDirection::Left, false, {-200.0f, 0.0f}, {-90.0f, 20.0f}},
                      PanelSlideCase{"RightStartingOut", SlidingDirection::Right, true, {200.0f, 0.0f}, {-90.0f, 20.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlidingPanelStates, ARepeatedStateMovesTheBodyWithoutAnnouncingIt) {
    Testing::TestEngine test;
    Panel panel(test, SlidingDirection::Upside, false);
    // Both axes are moved, so the slide has to restore x as well as y. With no additional value,
    // "in" is exactly the rest position of (10, 20).
    panel.body->anchoredPosition = {0.0f, 0.0f};  // nudged away from where "in" is
    panel.slider->SetSliderState(false, 0.1f);
    test.Step(FramesFor(0.1f));
    EXPECT_EQ(panel.on + panel.off, 0);
    EXPECT_EQ(panel.body->anchoredPosition, glm::vec2(10.0f, 20.0f));
}

// The stay is counted from the call and includes the slide out. At half speed a 0.2 s slide takes
// 0.4 s of real time, so the body is out well before the second is over, and the slide in needs
// another 0.4 s before the callback.
TEST(SlidingPanelToggle, SlidesOutForTheRealTimeGivenThenBackInAndCallsBack) {
    Testing::TestEngine test;
    Panel panel(test, SlidingDirection::Upside, false);
    panel.slider->defaultSlidingDuration = 0.2f;
    Platform::Time::SetTimeScale(0.5f);  // the stay is real time; the slides are game time
    int called = 0;
    panel.slider->ToggleSliderFor(1.0f, [&] { ++called; });
    EXPECT_TRUE(panel.slider->IsCurrentlyOut());
    test.Step(FramesFor(1.0f) - 2);
    EXPECT_TRUE(panel.slider->IsCurrentlyOut());
    // Fully out is the midpoint plus half the travel: 70 + 50 = 120.
    EXPECT_EQ(panel.body->anchoredPosition, glm::vec2(10.0f, 120.0f));
    test.Step(2);
    EXPECT_FALSE(panel.slider->IsCurrentlyOut()) << "in after one second of real time";
    EXPECT_EQ(called, 0) << "the callback waits for the slide in";
    test.Step(FramesFor(0.4f));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(panel.body->anchoredPosition, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(panel.on, 1);
    EXPECT_EQ(panel.off, 1);
    // The scale is shared by the whole process, so the next test would run slowly if it were left
    // at 0.5.
    Platform::Time::SetTimeScale(1.0f);
}

TEST(SlidingPanelToggle, WhenAlreadyOutStaysOutForTheTimeThenComesIn) {
    Testing::TestEngine test;
    Panel panel(test, SlidingDirection::Right, true);
    panel.slider->defaultToggleDuration = 0.5f;
    panel.slider->defaultSlidingDuration = 0.2f;
    // Called without arguments, the toggle takes its stay from defaultToggleDuration. No "on"
    // event is due, because the panel was out already.
    panel.slider->ToggleSlider();
    EXPECT_EQ(panel.on, 0);
    test.Step(FramesFor(0.5f) - 2);
    EXPECT_TRUE(panel.slider->IsCurrentlyOut());
    test.Step(2 + FramesFor(0.2f));
    EXPECT_FALSE(panel.slider->IsCurrentlyOut());
    // The body rests out at x = 10 and travels 200, so in is 10 - 200 = -190.
    EXPECT_EQ(panel.body->anchoredPosition, glm::vec2(-190.0f, 20.0f));
}

// The slide has run for two frames of its five seconds when the panel goes. Its callback must
// still come, exactly once, and no tween may be left to move a body that no longer exists.
TEST(SlidingPanelToggle, DestroyingThePanelFinishesItsSlidesAtOnce) {
    Testing::TestEngine test;
    Panel panel(test, SlidingDirection::Upside, false);
    int called = 0;
    panel.slider->SetSliderState(true, 5.0f, [&] { ++called; });
    test.Step(2);
    panel.slider->Owner().Destroy();
    test.Step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0u);
}

TEST(SlidingPanelToggle, DestroyingThePanelDuringAToggleEndsItIn) {
    Testing::TestEngine test;
    Panel panel(test, SlidingDirection::Upside, false);
    glm::vec2 lastPosition{0.0f};
    int called = 0;
    panel.slider->ToggleSliderFor(5.0f, [&] {
        ++called;
        // The position is copied inside the callback, while the body is still alive; after the
        // step the pointer must not be followed.
        lastPosition = panel.body->anchoredPosition;
    });
    test.Step(3);
    panel.slider->Owner().Destroy();
    test.Step();
    EXPECT_EQ(called, 1) << "the wait and the slide in are finished, not dropped";
    EXPECT_EQ(lastPosition, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(panel.off, 1);
}

// The two vectors are laid out differently: the safe area is an origin with a size, the
// expectation a pair of corners.
struct SafeAreaCase {
    const char* name;
    glm::vec4 safeArea;  // x, y, width, height in screen pixels
    glm::vec4 panelPixels;  // expected: left, bottom, right, top
};

class SafeAreaScalerTest : public ::testing::TestWithParam<SafeAreaCase> {
protected:
    // The safe area is global to the screen, so the old value is kept here and restored when the
    // test ends.
    SafeAreaScalerTest() : saved(Platform::Screen::SafeArea()) {}
    ~SafeAreaScalerTest() override { Platform::Screen::SetSafeArea(saved); }
    glm::vec4 saved;
};

TEST_P(SafeAreaScalerTest, FitsTheSafeAreaWithTheBottomInsetCapped) {
    const auto& c = GetParam();
    Testing::TestEngine test;
    // Set before the object wakes, because the panel is fitted when the scaler starts.
    Platform::Screen::SetSafeArea(c.safeArea);
    auto& object = UiTesting::Sleeping(test, "SafePanel");
    auto& panel = object.AddComponent<Platform::RectTransform>();
    const Platform::ScreenMetrics metrics;
    object.AddComponent<SafeAreaScaler>().Inject(metrics);
    object.SetActive(true);
    test.Step();  // it fits when it starts
    glm::vec2 screen = Platform::Screen::Size();
    // Anchors are fractions of the screen, so multiplying by its size turns them back into the
    // pixels of the table.
    EXPECT_FLOAT_EQ(panel.anchorMin.x * screen.x, c.panelPixels.x);
    EXPECT_FLOAT_EQ(panel.anchorMin.y * screen.y, c.panelPixels.y);
    EXPECT_FLOAT_EQ(panel.anchorMax.x * screen.x, c.panelPixels.z);
    EXPECT_FLOAT_EQ(panel.anchorMax.y * screen.y, c.panelPixels.w);
}

// The cap touches the bottom edge alone. In SideInsetsAreKept the bottom goes from 60 to 40, while
// the top stays at 60 + 1150 = 1210 and the right edge at 30 + 660 = 690. An inset of 25 is under
// the cap and passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeAreaScalerTest,
    ::testing::Values(
        // 90 px above the bottom: the panel starts at 40 and is 50 px taller than the safe area.
        SafeAreaCase{"TallBottomInsetIsCapped", {0.0f, 90.0f, 720.0f, 1100.0f}, {0.0f, 40.0f, 720.0f, 1190.0f}},
        SafeAreaCase{"SmallBottomInsetIsKept", {0.0f, 25.0f, 720.0f, 1200.0f}, {0.0f, 25.0f, 720.0f, 1225.0f}},
        SafeAreaCase{"SideInsetsAreKept", {30.0f, 60.0f, 660.0f, 1150.0f}, {30.0f, 40.0f, 690.0f, 1210.0f}},
        SafeAreaCase{"WholeScreen", {0.0f, 0.0f, 720.0f, 1280.0f}, {0.0f, 0.0f, 720.0f, 1280.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
