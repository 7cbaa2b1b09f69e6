// The breathing scale that "Tap to play" carries.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "ui/ui.h"
#include "ui/widgets/pulse.h"
#include "ui_test_support.h"

namespace {

using UiTesting::FramesFor;

TEST(Pulse, BreathesAboutItsRestScaleAndGivesItBackWhenDisabled) {
    Testing::TestEngine test;
    auto& label = UiTesting::Sleeping(test, "TapToPlay");
    label.GetTransform().localScale = glm::vec3(2.0f);
    auto& pulse = label.AddComponent<Corvid::Ui::Pulse>();
    Platform::TweenFactory tweens(test.Engine());
    pulse.Inject(tweens);
    label.SetActive(true);
    pulse.size = 1.1f;
    pulse.period = 1.0f;
    auto scale = [&] { return label.GetTransform().localScale.x; };
    // The component was enabled with its default period; start again with this one.
    pulse.SetEnabled(false);
    pulse.SetEnabled(true);

    float smallest = scale(), largest = scale();
    for (int frame = 0; frame < FramesFor(2.0f); ++frame) {
        test.Step();
        smallest = std::min(smallest, scale());
        largest = std::max(largest, scale());
    }
    EXPECT_NEAR(largest, 2.2f, 0.01f) << "peaks at size times the rest scale";
    EXPECT_NEAR(smallest, 2.0f, 0.01f) << "comes back to rest, never below";
    EXPECT_EQ(label.GetTransform().localScale.y, scale()) << "uniform";

    test.Step(FramesFor(0.25f));  // mid-breath
    ASSERT_GT(scale(), 2.02f);
    pulse.SetEnabled(false);
    EXPECT_EQ(scale(), 2.0f);
    test.Step(FramesFor(0.5f));
    EXPECT_EQ(scale(), 2.0f) << "no tween left running";

    pulse.SetEnabled(true);  // shown again: breathes about the same rest, not a mid-breath scale
    largest = 0.0f;
    for (int frame = 0; frame < FramesFor(1.0f); ++frame) test.Step(), largest = std::max(largest, scale());
    EXPECT_NEAR(largest, 2.2f, 0.01f);
}

}  // namespace
