// The faders windows hand their entrance and exit to: slides, the pop-up bump and the clouds cover.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "ui/faders/bump_cross_fader.h"
#include "ui/faders/clouds/clouds_fader.h"
#include "ui/faders/clouds/clouds_transition.h"
#include "ui/faders/slide_faders.h"
#include "ui/ui.h"
#include "ui_test_support.h"

namespace {

using namespace Corvid::Ui::Faders;
using UiTesting::FramesFor;
using UiTesting::Sleeping;

// Runs window faders on a test engine, stepping frames and checking where the object is and when
// the finished callback fires. The slides are driven by a table of cases, one struct per run,
// while the bump and clouds faders have tests of their own. Where a fade takes time, the object is
// built asleep, given its tween factory or clock and its fields, woken, and then faded. Callbacks
// bump a counter, so a report that comes early, late or twice shows as a wrong count.
struct FaderSlideCase {
    const char* name;
    bool rightLeft;   // RightLeftFader instead of BottomUpFader
    bool invert;
    bool onCanvas;    // the object has a RectTransform
    float expectedOffset;  // where the entrance starts, relative to the rest position, on the axis
};

class SlideFaders : public ::testing::TestWithParam<FaderSlideCase> {};

// Fades in and then out on the same fader, so the second half also proves that the entrance left
// the object at a rest position the exit can start from.
TEST_P(SlideFaders, EnterFromTheOffsetAndLeaveTheSameWayThenComeBack) {
    const auto& c = GetParam();
    Testing::TestEngine test;
    auto& object = Sleeping(test, "Window");
    Platform::RectTransform* rect = c.onCanvas ? &object.AddComponent<Platform::RectTransform>() : nullptr;
    // The two faders are unrelated types to the conditional operator, so both branches are cast to
    // the shared base before a reference can be bound.
    SlideFader& fader = c.rightLeft ? static_cast<SlideFader&>(object.AddComponent<RightLeftFader>())
                                    : static_cast<SlideFader&>(object.AddComponent<BottomUpFader>());
    Platform::TweenFactory tweens(test.Engine());
    fader.Inject(tweens);
    // The fields and the rest position are filled in before SetActive(true), so code that runs on
    // waking already sees the values of this case.
    fader.delta = 300;
    fader.invert = c.invert;
    fader.duration = 0.2f;
    const glm::vec2 rest{10.0f, 20.0f};
    if (rect) rect->anchoredPosition = rest;
    else object.GetTransform().localPosition = glm::vec3(rest, 5.0f);
    object.SetActive(true);

    // Reads whichever position the case moves: anchoredPosition on a canvas, otherwise x and y of
    // localPosition.
    auto position = [&] { return rect ? rect->anchoredPosition : glm::vec2(object.GetTransform().localPosition); };
    const int axis = c.rightLeft ? 0 : 1;
    const int other = 1 - axis;

    int finished = 0;
    fader.FadeIn([&] { ++finished; });
    // No frame has been stepped yet, so FadeIn itself must jump to the start. For
    // BottomUpFromBelow that is y = 20 - 300 = -280 with x still 10; for RightLeftInverted it is x
    // = 10 + 300 = 310 with y still 20.
    EXPECT_FLOAT_EQ(position()[axis], rest[axis] + c.expectedOffset);
    EXPECT_FLOAT_EQ(position()[other], rest[other]);
    // Stopping four frames short catches a slide that ends early or reports before it arrives.
    test.Step(FramesFor(0.2f) - 4);
    EXPECT_EQ(finished, 0);
    EXPECT_NE(position()[axis], rest[axis]);
    test.Step(4);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(position()[axis], rest[axis]);

    fader.FadeOut([&] { ++finished; });
    // The exit is sampled midway because its end tells nothing about direction: by then the object
    // is back at rest. Comparing the signs shows that it heads for the side it entered from.
    test.Step(FramesFor(0.2f) / 2);
    float halfway = position()[axis] - rest[axis];
    EXPECT_NE(halfway, 0.0f);
    EXPECT_EQ(halfway > 0.0f, c.expectedOffset > 0.0f) << "leaves the way it came";
    EXPECT_EQ(finished, 1);
    test.Step(FramesFor(0.2f));
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(position()[axis], rest[axis]) << "back in place for the next showing";
    EXPECT_FLOAT_EQ(position()[other], rest[other]);
    // The slide works on two axes, so the depth of 5 set off canvas has to survive both fades.
    if (!rect) {
        EXPECT_FLOAT_EQ(object.GetTransform().localPosition.z, 5.0f);
    }
}

// The name of a case becomes the suffix of its test, so it must be unique and made of letters and
// digits. A negative offset means entering from below or from the left, and invert flips the sign.
INSTANTIATE_TEST_SUITE_P(Cases, SlideFaders,
                         ::testing::Values(FaderSlideCase{"BottomUpFromBelow", false, false, true, -300.0f},
                                           FaderSlideCase{"BottomUpInverted", false, true, true, 300.0f},
                                           FaderSlideCase{"RightLeftFromTheLeft", true, false, true, -300.0f},
                                           FaderSlideCase{"RightLeftInverted", true, true, false, 300.0f},
                                           FaderSlideCase{"BottomUpOffCanvas", false, false, false, -300.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BumpCrossFader, AddsACanvasGroupWhenTheObjectHasNone) {
    Testing::TestEngine test;
    auto& bare = test.Engine().Scenes().Persistent().CreateObject("Bare");
    auto& fader = bare.AddComponent<BumpCrossFader>();
    ASSERT_NE(fader.canvasGroup, nullptr);
    EXPECT_EQ(bare.GetComponent<Platform::CanvasGroup>(), fader.canvasGroup);

    // Here the group is added before the fader, which must adopt it. The count of one shows that
    // no second group was put beside it.
    auto& authored = test.Engine().Scenes().Persistent().CreateObject("Authored");
    auto& own = authored.AddComponent<Platform::CanvasGroup>();
    auto& second = authored.AddComponent<BumpCrossFader>();
    EXPECT_EQ(second.canvasGroup, &own);
    EXPECT_EQ(authored.GetComponentsInChildren<Platform::CanvasGroup>().size(), 1u);
}

// The rest scale of 2 differs from the fader's own 0.5, so the test can tell a start value from a
// factor: the entrance begins at 0.5, not at 2 x 0.5 = 1.
TEST(BumpCrossFader, GrowsFromItsScaleWhileFadingInAndShrinksWhileFadingOut) {
    Testing::TestEngine test;
    auto& object = Sleeping(test, "PopUp");
    auto& fader = object.AddComponent<BumpCrossFader>();
    Platform::TweenFactory tweens(test.Engine());
    fader.Inject(tweens);
    fader.scale = 0.5f;
    fader.time = 0.3f;
    object.GetTransform().localScale = glm::vec3(2.0f);
    object.SetActive(true);

    int finished = 0;
    fader.FadeIn([&] { ++finished; });
    EXPECT_FLOAT_EQ(object.GetTransform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(fader.canvasGroup->alpha, 0.0f);
    test.Step(FramesFor(BumpCrossFader::GroupFadeInTime));
    EXPECT_FLOAT_EQ(fader.canvasGroup->alpha, 1.0f) << "the group is faded in before the scale ends";
    EXPECT_EQ(finished, 0);
    // Steps the rest of the 0.3 s, less the frames already spent on the group's fade, plus one
    // spare frame for the end to be reported.
    test.Step(FramesFor(0.3f) - FramesFor(BumpCrossFader::GroupFadeInTime) + 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(object.GetTransform().localScale.x, 2.0f) << "ends at the scale it rested at";

    fader.FadeOut([&] { ++finished; });
    test.Step(FramesFor(BumpCrossFader::OutTime) - 3);
    EXPECT_EQ(finished, 1);
    EXPECT_GT(fader.canvasGroup->alpha, 0.0f);
    test.Step(3);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(fader.canvasGroup->alpha, 0.0f);
    // Unlike a slide, the bump does not go back to its rest scale after leaving; it stays at
    // OutScale with the group transparent.
    EXPECT_FLOAT_EQ(object.GetTransform().localScale.x, BumpCrossFader::OutScale);
}

// A destroyed object stays readable until the frame ends, so FadeOut can still be called on it. It
// must then start no tween and drop the callback, which the extra second of frames confirms.
TEST(BumpCrossFader, FadingOutADestroyedWindowDoesNothing) {
    Testing::TestEngine test;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("PopUp");
    auto& fader = object.AddComponent<BumpCrossFader>();
    Platform::TweenFactory tweens(test.Engine());
    fader.Inject(tweens);
    object.Destroy();
    int finished = 0;
    fader.FadeOut([&] { ++finished; });
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0u);
    test.Step(FramesFor(1.0f));
    EXPECT_EQ(finished, 0);
}

TEST(CloudsFader, WithoutCloudsInTheSceneReportsAtOnceLikeTheDefault) {
    Testing::TestEngine test;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("Window");
    // No clock is injected here, so the path without clouds must finish without needing one.
    auto& fader = object.AddComponent<Clouds::CloudsFader>();
    EXPECT_EQ(fader.Transition(), nullptr);
    int finished = 0;
    fader.FadeIn([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(object.ActiveSelf());
    fader.FadeOut([&] { ++finished; });
    EXPECT_EQ(finished, 2);
}

class CloudsFaderWithClouds : public ::testing::Test {
protected:
    // The clouds exist before the window wakes, so the fader can find them. At a time scale of
    // 0.25, half a second of cover would last 2 s if it ran on game time, and the tests that step
    // 0.5 s would fail.
    CloudsFaderWithClouds() {
        auto& scene = test.Engine().Scenes().Persistent();
        auto& cloudsObject = scene.CreateObject("Clouds");
        cloudsObject.SetActive(false);  // an idle animation may sit switched off: it is found all the same
        clouds = &cloudsObject.AddComponent<Clouds::CloudsTransition>();
        window = &Sleeping(test, "Window");
        fader = &window->AddComponent<Clouds::CloudsFader>();
        fader->Inject(frames);
        fader->duration = 0.5f;
        window->SetActive(true);
        Platform::Time::SetTimeScale(0.25f);  // the cover runs on real time whatever the game's pace
    }
    // The time scale is global, so it is put back for the tests that follow.
    ~CloudsFaderWithClouds() override { Platform::Time::SetTimeScale(1.0f); }

    // The transition's state is the bool stored under its own key: true while the clouds cover the
    // screen.
    bool Covered() const { return clouds->GetBool(clouds->key); }

    // The engine is declared first because the clock is built from it and must be destroyed before
    // it. The pointers below are borrowed from the scene.
    Testing::TestEngine test;
    Platform::AsyncClock frames{test.Engine()};
    Clouds::CloudsTransition* clouds = nullptr;
    Platform::GameObject* window = nullptr;
    Clouds::CloudsFader* fader = nullptr;
};

TEST_F(CloudsFaderWithClouds, OpensTheWindowUnderTheCloudsAfterTheirTime) {
    ASSERT_EQ(fader->Transition(), clouds);
    EXPECT_EQ(clouds->key, "CloudTransitionFX");
    bool activeWhenFinished = false;
    bool coveredWhenFinished = false;
    int finished = 0;
    // The states are copied inside the callback, since by the time Step returns the clouds have
    // lifted and the order could no longer be seen.
    fader->FadeIn([&] {
        ++finished;
        activeWhenFinished = window->ActiveSelf();
        coveredWhenFinished = Covered();
    });
    // The window is switched off at once, before any frame passes, so it cannot be seen until the
    // clouds hide the change.
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_TRUE(Covered());
    test.Step(FramesFor(0.5f) - 3);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(window->ActiveSelf());
    test.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(activeWhenFinished) << "the window is back before it is told it opened";
    EXPECT_TRUE(coveredWhenFinished) << "the clouds lift only after the window is in place";
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_FALSE(Covered());
}

TEST_F(CloudsFaderWithClouds, ClosesTheWindowUnderTheClouds) {
    int finished = 0;
    bool coveredWhenFinished = false;
    fader->FadeOut([&] {
        ++finished;
        coveredWhenFinished = Covered();
    });
    // In contrast to the entrance, the window stays active as the clouds come in, so it remains
    // visible until it is covered.
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_TRUE(Covered());
    test.Step(FramesFor(0.5f) - 3);
    EXPECT_EQ(finished, 0);
    test.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(coveredWhenFinished);
    EXPECT_FALSE(Covered());
}

}  // namespace
