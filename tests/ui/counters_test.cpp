// The counting widgets: the animated number label and the notification badge.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/tween.h"
#include "ui/ui.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/notification_icon.h"
#include "ui_test_support.h"

namespace {

using Corvid::Ui::AnimatedValue;
using Orvane::Shared::Ui::Components::NotificationIcon;
using UiTesting::FramesFor;

class AnimatedValueTest : public ::testing::Test {
protected:
    AnimatedValueTest() {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Coins");
        label = &object.AddComponent<Platform::Text>();
        value = &object.AddComponent<AnimatedValue>();
        value->Inject(tweens);
        completions = value->AnimationComplete().Subscribe([this] { ++completed; });
    }

    // The engine comes before the tween factory that is built from it and is destroyed after it.
    Testing::TestEngine test;
    Platform::TweenFactory tweens{test.Engine()};
    Platform::Text* label = nullptr;
    AnimatedValue* value = nullptr;
    int completed = 0;
    // Declared last, so it is destroyed first, before the counter its callback writes to and
    // before the engine.
    Platform::Connection completions;
};

TEST_F(AnimatedValueTest, CountsUpWithAnEaseOutAndEndsOnTheTarget) {
    value->Add(100);
    // Value is the target and changes at once, whereas curValue is the number on display and
    // follows over the count.
    EXPECT_EQ(value->Value(), 100);
    test.Step(1 + 30);  // half of the one-second count
    // OutCubic is 87.5% of the way at half time: well past a linear or quadratic count.
    EXPECT_GE(value->curValue, 85);
    // The lower bound of 85 tells the curves apart: at half time a quadratic ease-out would be at
    // 75 and a linear count at 50.
    EXPECT_LT(value->curValue, 100);
    EXPECT_EQ(label->text, std::to_string(value->curValue));
    EXPECT_EQ(completed, 0);
    test.Step(FramesFor(1.0f) - 30);
    EXPECT_EQ(value->curValue, 100);
    EXPECT_EQ(label->text, "100");
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatedValueTest, AnAddDuringACountJumpsThatCountToItsEndFirst) {
    value->Add(5);
    test.Step(10);
    ASSERT_LT(value->curValue, 5) << "the first count is still running";
    // The running count is ended first, which sets curValue to 5 and reports completion. The new
    // count then runs from 5 to 5 + 10 = 15 and reports again, hence two completions in the end.
    value->Add(10);
    EXPECT_EQ(value->curValue, 5) << "the earlier count finished at once";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(value->Value(), 15);
    test.Step(20);
    EXPECT_GT(value->curValue, 5) << "and the new one counts on from there";
    EXPECT_LT(value->curValue, 15);
    test.Step(FramesFor(1.0f));
    EXPECT_EQ(value->curValue, 15);
    EXPECT_EQ(label->text, "15");
    EXPECT_EQ(completed, 2);
}

TEST_F(AnimatedValueTest, SettingTheValueAddsTheDifferenceAndADestroyedLabelIgnoresChanges) {
    // Sets the target and the displayed number together, so no count is running and SetValue(7)
    // has a difference of 4 to add.
    value->amount = value->curValue = 3;
    value->SetValue(7);
    EXPECT_EQ(value->Value(), 7);
    test.Step(FramesFor(1.0f));
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(value->TimeToAnimate(), 1.0f);

    value->Owner().Destroy();
    // The object is marked destroyed but not freed, since no frame has run. The add is dropped
    // entirely: the target stays 7 and does not become 57.
    value->Add(50);
    EXPECT_EQ(value->Value(), 7);
}

class Badge : public ::testing::Test {
protected:
    Badge() {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Badge");
        // The badge is not handed this label, yet it writes its total there, so it has to find the
        // text among its children itself.
        number = &object.CreateChild("Number").AddComponent<Platform::Text>();
        badge = &object.AddComponent<NotificationIcon>();
        badge->Inject(tweens);
    }
    float Scale() const { return badge->GetTransform().localScale.x; }
    bool Active() const { return badge->Owner().ActiveSelf(); }

    Testing::TestEngine test;
    Platform::TweenFactory tweens{test.Engine()};
    Platform::Text* number = nullptr;
    NotificationIcon* badge = nullptr;
};

TEST_F(Badge, ShowsTheSumOfItsKeyedCountsAndHidesAtZero) {
    ASSERT_TRUE(badge->IsShown()) << "an active badge counts as shown when it wakes";
    // A key with a count of 0 leaves the total at 0, and a shown badge with a zero total hides.
    badge->Set("a", 0);  // still shown: a zero total hides it
    EXPECT_FALSE(badge->IsShown());
    test.Step(FramesFor(NotificationIcon::AnimationTime));
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Active()) << "hiding shrinks the badge, it stays active";

    badge->Set("a", 2);
    badge->Set("b", 3);
    EXPECT_TRUE(badge->IsShown());
    EXPECT_EQ(badge->Value(), 5);
    EXPECT_EQ(number->text, "5");
    test.Step(FramesFor(NotificationIcon::AnimationTime));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // Replaces the count of one key: the total goes from 2 + 3 to 0 + 3, so the badge stays up and
    // only its text changes.
    badge->Set("a", 0);
    EXPECT_TRUE(badge->IsShown());
    EXPECT_EQ(number->text, "3");
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a new number alone does not pop the badge again";
    // No tween is running, which proves that the new number did not start an animation that merely
    // happens to be at scale 1.
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0u);

    badge->Set("b", 0);
    EXPECT_FALSE(badge->IsShown());
    EXPECT_EQ(badge->Value(), 0);
    // Halfway through the shrink the scale lies between the ends, although IsShown has been false
    // since the call.
    test.Step(FramesFor(NotificationIcon::AnimationTime) / 2);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    test.Step(FramesFor(NotificationIcon::AnimationTime));
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(Badge, PopsInFromNothingWhenItsTotalLeavesZero) {
    // Switches the object off at once, unlike the hide at a zero total, which shrinks it and
    // leaves it active.
    badge->QuickHide();
    EXPECT_FALSE(Active());
    EXPECT_FALSE(badge->IsShown());

    // Has to switch the object on again before animating, and starts the pop at scale 0.
    badge->SetValue(4);
    EXPECT_TRUE(Active());
    EXPECT_EQ(number->text, "4");
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    test.Step(FramesFor(NotificationIcon::AnimationTime) - 4);
    EXPECT_GT(Scale(), 0.9f) << "OutBack overshoots on its way";
    test.Step(4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // Overwrites the 4 set by SetValue, so the total is 6 and not 10. The gifts key then adds 1 to
    // make 7.
    badge->Set("_", 6);  // the plain value is one more key
    EXPECT_EQ(badge->Value(), 6);
    badge->Set("gifts", 1);
    EXPECT_EQ(badge->Value(), 7);
    EXPECT_EQ(number->text, "7");
}

TEST(BadgeWake, ABadgeSwitchedOffInItsTemplateShowsItsFirstCount) {
    Testing::TestEngine test;
    // The object is asleep when the badge is added, so the badge has not woken and does not yet
    // count as shown.
    auto& object = UiTesting::Sleeping(test, "Badge");
    auto& number = object.CreateChild("Number").AddComponent<Platform::Text>();
    auto& badge = object.AddComponent<NotificationIcon>();
    Platform::TweenFactory tweens(test.Engine());
    badge.Inject(tweens);
    EXPECT_FALSE(badge.IsShown());
    // Switching the object on wakes the badge for the first time inside this call. The waking must
    // not lose the count or leave the badge hidden.
    badge.Set("mail", 2);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_TRUE(badge.IsShown());
    EXPECT_EQ(number.text, "2");
}

}  // namespace
