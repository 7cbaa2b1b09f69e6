// The button widgets: the hint bubble on a button and the button that takes one click.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "ui/ui.h"
#include "ui/widgets/one_click_button.h"
#include "ui/widgets/smart_hint_button.h"
#include "ui_test_support.h"

namespace {

using Corvid::Ui::OneClickButton;
using Corvid::Ui::SmartHintButton;
using UiTesting::FramesFor;

// Counts what a subclass is told.
class JournalHintButton final : public SmartHintButton {
public:
    int inits = 0;
    int clicks = 0;
    int subscribes = 0;
    int* unsubscribes = nullptr;  // outlives the button, which is gone once it has unsubscribed

protected:
    void OnClick() override { ++clicks; }
    // Calls the base version after counting; without that call the button would not be connected
    // and OnClick would not run.
    void Subscribe() override {
        ++subscribes;
        SmartHintButton::Subscribe();
    }
    void Init() override { ++inits; }
    // The pointer is null unless a test sets it, so destroying the button at the end of other
    // tests counts nothing.
    void Unsubscribe() override {
        if (unsubscribes) ++*unsubscribes;
        SmartHintButton::Unsubscribe();
    }
};

class HintButton : public ::testing::Test {
protected:
    // The object is built asleep: the button, the hint and the settings are all in place before
    // SetActive wakes it. The step afterwards runs Start, where the hint button subscribes, so a
    // test begins with a connected button and a hidden hint.
    HintButton() {
        auto& object = UiTesting::Sleeping(test, "Play");
        button = &object.AddComponent<Platform::Button>();
        hint = &object.CreateChild("Hand");
        hint->SetActive(false);
        hintButton = &object.AddComponent<JournalHintButton>();
        hintButton->Inject(tweens);
        hintButton->hintObject = hint;
        hintButton->moveOffset = {0.0f, 30.0f, 0.0f};
        hintButton->moveDuration = 0.5f;
        object.SetActive(true);
        test.Step();  // Start
    }
    float HintScale() const { return hint->GetTransform().localScale.x; }
    float HintY() const { return hint->GetTransform().localPosition.y; }

    // Must be declared before tweens, which takes its engine. Members are built in this order and
    // destroyed in reverse.
    Testing::TestEngine test;
    Platform::TweenFactory tweens{test.Engine()};
    Platform::Button* button = nullptr;
    Platform::GameObject* hint = nullptr;
    JournalHintButton* hintButton = nullptr;
};

TEST_F(HintButton, SubscribesWhenItStartsAndPassesClicksOn) {
    EXPECT_EQ(hintButton->subscribes, 1);
    button->OnPointerDown({0, 0});
    // A click is a press followed by a release inside the button, which the true stands for.
    button->OnPointerUp({0, 0}, true);
    EXPECT_EQ(hintButton->clicks, 1);
    int unsubscribed = 0;
    hintButton->unsubscribes = &unsubscribed;
    hintButton->Owner().Destroy();
    test.Step();
    EXPECT_EQ(unsubscribed, 1);
}

TEST_F(HintButton, HidingAnInactiveHintDoesNothing) {
    // An unusual scale serves as a marker: a shrink would lower it, and the reset after a hide
    // would put it to 1.
    hint->GetTransform().localScale = glm::vec3(0.7f);
    hintButton->TryHide();
    test.Step(FramesFor(SmartHintButton::HideTime));
    EXPECT_FALSE(hintButton->IsActive());
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FLOAT_EQ(HintScale(), 0.7f);
    EXPECT_EQ(hintButton->inits, 0);
}

TEST_F(HintButton, ShowingPopsTheHintInAndShowingAgainOnlyRewindsAndInitsAgain) {
    hintButton->TryShow();
    EXPECT_TRUE(hintButton->IsActive());
    EXPECT_TRUE(hint->ActiveSelf());
    // The pop starts from nothing, so the scale is 0 right after the call, before a frame has run.
    EXPECT_FLOAT_EQ(HintScale(), 0.0f);
    EXPECT_EQ(hintButton->inits, 1);
    test.Step(FramesFor(SmartHintButton::ShowTime));
    EXPECT_FLOAT_EQ(HintScale(), 1.0f);

    test.Step(10);
    ASSERT_GT(HintY(), 1.0f) << "the hint bobs while shown";
    hint->GetTransform().localScale = glm::vec3(0.5f);  // marks any new pop: a second show must not start one
    // The hint is already shown, so this call runs Init and restarts the bob but leaves the scale
    // alone. The 0.5 set above would have ended at 1 had a second pop run.
    hintButton->TryShow();
    EXPECT_EQ(hintButton->inits, 2);
    EXPECT_FLOAT_EQ(HintY(), 0.0f) << "the bob starts over";
    test.Step(FramesFor(SmartHintButton::ShowTime));
    EXPECT_FLOAT_EQ(HintScale(), 0.5f);
    EXPECT_GT(HintY(), 0.0f) << "and goes on bobbing";
}

TEST_F(HintButton, HidingShrinksTheHintAwayAndLeavesItAtFullScale) {
    hintButton->TryShow();
    test.Step(FramesFor(SmartHintButton::ShowTime) + 10);
    hintButton->TryHide();
    EXPECT_FALSE(hintButton->IsActive());
    // The bob is stopped and its offset cleared at once, while the shrink still needs its frames.
    EXPECT_FLOAT_EQ(HintY(), 0.0f);
    // Stops three frames short of the end to catch the hint still active and smaller than full
    // size. The last three frames switch it off and put the scale back to 1.
    test.Step(FramesFor(SmartHintButton::HideTime) - 3);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_LT(HintScale(), 1.0f);
    test.Step(3);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FLOAT_EQ(HintScale(), 1.0f);
    EXPECT_EQ(hintButton->inits, 1);
}

TEST_F(HintButton, ShowingWhileTheHintShrinksAwayPunchesItBackInstead) {
    hintButton->TryShow();
    test.Step(FramesFor(SmartHintButton::ShowTime));
    hintButton->TryHide();
    // Three frames leave the shrink unfinished, which is the state that makes the next TryShow
    // punch instead of pop. A pop would start from 0, whereas here the scale goes straight to 1.
    test.Step(3);
    ASSERT_LT(HintScale(), 1.0f);
    hintButton->TryShow();
    EXPECT_FLOAT_EQ(HintScale(), 1.0f) << "the shrink is stopped and the scale reset";
    // A quarter of the way in, the punch is away from its resting scale. The full punch time
    // stepped afterwards carries it past its end, where the scale is 1 again.
    test.Step(FramesFor(SmartHintButton::PunchTime) / 4);
    EXPECT_NE(HintScale(), 1.0f) << "the punch swings the scale";
    test.Step(FramesFor(SmartHintButton::PunchTime));
    EXPECT_TRUE(hint->ActiveSelf()) << "the stopped shrink never switches the hint off";
    EXPECT_FLOAT_EQ(HintScale(), 1.0f);
    EXPECT_TRUE(hintButton->IsActive());
}

TEST(OneClickButtonTest, IgnoresEveryClickAfterTheFirstUntilReset) {
    Testing::TestEngine test;
    auto& button = test.Engine().Scenes().Persistent().CreateObject("Continue").AddComponent<OneClickButton>();
    int clicks = 0;
    auto connection = button.OnClick().Subscribe([&] { ++clicks; });
    // Sends a whole press and release; false lets the pointer go outside the button.
    auto click = [&](bool inside = true) {
        button.OnPointerDown({0, 0});
        button.OnPointerUp({0, 0}, inside);
    };
    click(false);
    EXPECT_EQ(clicks, 0) << "a press released outside is no click";
    EXPECT_FALSE(button.IsSpent());
    // Three clicks count once. After a reset, two more raise the count only to 2, so a reset gives
    // back one click and not several.
    for (int i = 0; i < 3; ++i) click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.IsSpent());
    button.ResetButton();
    click();
    click();
    EXPECT_EQ(clicks, 2);
    button.ResetButton();
    // The button has just been reset, so it is the disabled state that refuses this click and not
    // an earlier one.
    button.interactable = false;
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.IsSpent()) << "a click the button refused does not use up its one click";
}

}  // namespace
