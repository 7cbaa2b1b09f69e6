// The info pop-up, the pop-up pinned over a point of the scene, the button that opens a window,
// and the module that binds the builder.

#include <gtest/gtest.h>

#include "ui/windows/following_pop_up.h"
#include "ui/windows/info_pop_up.h"
#include "ui/windows/window_opener.h"
#include "ui_app.h"

namespace {

using namespace UiTesting;

// Opens pop-ups through the builder of a test app and follows them until they close, by lifetime,
// by a lost anchor or by hand. The info pop-up tests look up what is alive under the root's pop-up
// parent with the helper here, which skips objects without an InfoPopUp. The pinned pop-ups are
// created, given an anchor through Init and then stepped, since they move with the frames. The
// last tests click a button to open a window and resolve the builder from the installed module.
std::vector<InfoPopUp*> LivePopUps(UiRoot& root) {
    std::vector<InfoPopUp*> out;
    for (auto* object : UiApp::Live(*root.popUpsParent))
        if (auto* popUp = object->GetComponent<InfoPopUp>()) out.push_back(popUp);
    return out;
}

TEST(InfoPopUp, ShowsTheTextAndDoesNotStackTheSameText) {
    UiApp ui;
    auto& root = ui.AddRoot();
    ui.Builder().ShowInfoPopUp("Saved");
    ui.Builder().ShowInfoPopUp("Saved");
    auto popUps = LivePopUps(root);
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]->text->text, "Saved");
    // Nothing has been stepped, so the duplicate must leave the builder's list within the second
    // call and not at the end of the frame.
    EXPECT_EQ(ui.Builder().CurrentWindows(), (std::vector<Window<>*>{popUps[0]}));  // the duplicate left at once

    ui.Builder().ShowInfoPopUp("No internet");
    EXPECT_EQ(LivePopUps(root).size(), 2u);
}

TEST(InfoPopUp, ClosesAfterItsLifetimeOfRealTimeWhateverTheTimeScale) {
    UiApp ui;
    auto& root = ui.AddRoot();
    ui.test.Engine().GetTime().timeScale = 0.0f;  // the game is paused; the pop-up still goes
    ui.Builder().ShowInfoPopUp("Saved");
    auto* popUp = LivePopUps(root).at(0);
    // At 60 frames a second the lifetime must end between frame 170 (2.83 s) and frame 190 (3.17
    // s). The margin on both sides keeps the test from depending on the exact frame.
    ui.test.Step(170);  // 2.83 s
    EXPECT_FALSE(popUp->Owner().IsDestroyed());
    ui.test.Step(20);
    EXPECT_TRUE(LivePopUps(root).empty());
    EXPECT_FALSE(ui.Builder().IsAnyWindowsOpened());

    ui.Builder().ShowInfoPopUp("Saved");  // the text may come again once the first is gone
    EXPECT_EQ(LivePopUps(root).size(), 1u);
}

TEST(InfoPopUp, AClosedPopUpIsNotClosedAgainWhenItsTimeComes) {
    UiApp ui;
    auto& root = ui.AddRoot();
    ui.Builder().ShowInfoPopUp("Saved");
    LivePopUps(root).at(0)->Close();
    ui.test.Step(2);  // the object is gone for good
    // Together with the two frames above this makes 202, or 3.37 s, which is past the lifetime, so
    // the scheduled close does come due.
    ui.test.Step(200);  // its scheduled close finds nothing to touch (the sanitizers watch)
    EXPECT_TRUE(LivePopUps(root).empty());
}

// Pinned over a point of the scene by a test anchor that can vanish.
struct TestFolowee final : IFolowee {
    TestFolowee() = default;
    explicit TestFolowee(glm::vec3 at) : anchor(at) {}
    std::optional<glm::vec3> anchor;
    // An empty result means there is nothing left to follow, which closes the pop-up.
    std::optional<glm::vec3> Anchor() const override { return anchor; }
};
struct PinOptions final : IWindowOptions {};
// The smallest pop-up that can be created. It counts calls to InitInternal, so the tests can tell
// whether Init got past its check for an anchor.
class PinnedPopUp final : public FollowingPopUp<PinOptions> {
public:
    void Prepare() override {}
    int initialised = 0;

protected:
    void InitInternal() override { ++initialised; }
};

TEST(FollowingPopUp, FollowsItsAnchorOnScreenAndClosesWhenItGoes) {
    UiApp ui;
    RegisterWindow<PinnedPopUp>(ui.registry, "PinnedPopUp");
    auto& root = ui.AddRoot();
    auto& cameraObject = ui.test.Engine().Scenes().Persistent().CreateObject("Camera");
    cameraObject.AddComponent<Platform::Camera>();  // at the origin, looking along -Z
    auto& popUp = ui.Builder().CreateWindow<PinnedPopUp>();
    EXPECT_EQ(popUp.Owner().Parent(), root.popUpsParent);
    EXPECT_FALSE(popUp.IsBlockingDrag());

    TestFolowee folowee{glm::vec3(0, 0, -10)};
    // Init both calls the hook and places the pop-up at once, so the position is checked before
    // any frame. The pop-up goes on asking this same object for its anchor, so the object has to
    // outlive it or outlast its closing.
    popUp.Init(&folowee);
    EXPECT_EQ(popUp.initialised, 1);
    EXPECT_NEAR(popUp.GetTransform().localPosition.x, 0, 1e-3);  // straight ahead: the canvas centre
    EXPECT_NEAR(popUp.GetTransform().localPosition.y, 0, 1e-3);

    folowee.anchor = glm::vec3(2, 3, -10);  // up and to the right
    ui.test.Step();
    const auto placed = popUp.GetTransform().localPosition;
    auto* canvas = root.Owner().GetComponent<Platform::Canvas>();
    const auto screen = Platform::Camera::Main()->WorldToScreenPoint(*folowee.anchor);
    // Screen pixels become a share of the screen, measured from the centre and scaled to the
    // canvas. A point at 75% of the width would land at +0.25 of the canvas width, and the middle
    // of the screen at 0.
    EXPECT_NEAR(placed.x, (screen.x / Platform::Screen::Width() - 0.5f) * canvas->CanvasSize().x, 1e-2);
    EXPECT_NEAR(placed.y, (screen.y / Platform::Screen::Height() - 0.5f) * canvas->CanvasSize().y, 1e-2);
    EXPECT_GT(placed.x, 0);
    EXPECT_GT(placed.y, 0);

    folowee.anchor.reset();
    ui.test.Step();  // closed in the frame's late update, gone at its end
    EXPECT_TRUE(UiApp::Live(*root.popUpsParent).empty());
    EXPECT_FALSE(ui.Builder().IsAnyWindowsOpened());
}

TEST(FollowingPopUp, WithoutAnAnchorItClosesAtOnce) {
    UiApp ui;
    RegisterWindow<PinnedPopUp>(ui.registry, "PinnedPopUp");
    ui.AddRoot();
    TestFolowee nowhere;
    // The casts give both list entries one type, without which the loop's list could not be
    // deduced. No camera exists in this test, so closing must not depend on one.
    for (IFolowee* target : {static_cast<IFolowee*>(nullptr), static_cast<IFolowee*>(&nowhere)}) {
        auto& popUp = ui.Builder().CreateWindow<PinnedPopUp>();
        popUp.Init(target);
        // Destroyed objects can still be read until the frame ends, and no frame is stepped here.
        EXPECT_TRUE(popUp.Owner().IsDestroyed());
        EXPECT_EQ(popUp.initialised, 0);
    }
    auto& popUp = ui.Builder().CreateWindow<PinnedPopUp>();
    popUp.AnimateShow(0.2f, 0.0f);  // never given an anchor
    EXPECT_TRUE(popUp.Owner().IsDestroyed());
}

TEST(FollowingPopUp, AnimateShowGrowsFromNothingAfterTheDelay) {
    UiApp ui;
    RegisterWindow<PinnedPopUp>(ui.registry, "PinnedPopUp");
    ui.AddRoot();
    ui.test.Engine().Scenes().Persistent().CreateObject("Camera").AddComponent<Platform::Camera>();
    auto& popUp = ui.Builder().CreateWindow<PinnedPopUp>();
    TestFolowee folowee{glm::vec3(0, 0, -10)};
    popUp.Init(&folowee);
    popUp.AnimateShow(0.5f, 0.25f);
    // The scale drops to zero in the call itself, so the pop-up is not seen at full size during
    // the delay.
    EXPECT_EQ(popUp.GetTransform().localScale, glm::vec3(0.0f));
    ui.test.Step(12);  // 0.2 s: still waiting
    EXPECT_EQ(popUp.GetTransform().localScale, glm::vec3(0.0f));
    // The delay and the growth take 0.75 s together, and 72 frames make 1.2 s, so the growth is
    // over by now.
    ui.test.Step(60);
    EXPECT_NEAR(popUp.GetTransform().localScale.x, 1.0f, 1e-3);
}

// Fixes the window type of the template, which gives a component that can be added to an object.
class OpenerOnButton final : public WindowOpener<OptionsWindow> {};

TEST(WindowOpener, AClickOpensTheWindowWithTheOpenersOptionsIfAny) {
    UiApp ui;
    ui.AddRoot();
    auto& object = ui.test.Engine().Scenes().Persistent().CreateObject("Button");
    auto& button = object.AddComponent<Platform::Button>();
    auto& opener = object.AddComponent<OpenerOnButton>();
    // The components were added by hand, so their dependencies are supplied here, before the step
    // in which the opener starts.
    Platform::InjectGameObject(ui.container, object);
    ui.test.Step();  // the opener starts

    button.Click();
    EXPECT_EQ(ui.journal.lines, (std::vector<std::string>{"Opening", "Opened", "OnWindowOpened"}));  // no options: no Prepare

    auto options = std::make_shared<TestOptions>();
    options->label = "from the button";
    opener.options = options;
    // Cleared so that the second list shows one click alone. Prepare comes last in it, after the
    // window has been announced as opened.
    ui.journal.lines.clear();
    button.Click();
    EXPECT_EQ(ui.journal.lines, (std::vector<std::string>{"Opening", "Opened", "OnWindowOpened", "Prepare from the button"}));
    // The second click opened another window and did not reuse the first.
    EXPECT_EQ(ui.Builder().CurrentWindows().size(), 2u);
}

TEST(UiInstaller, BindsOneBuilderThatAlsoAnswersTheWindowsCheck) {
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<UiInstaller>());
    auto& builder = app.Container().Resolve<UiBuilder>();
    EXPECT_EQ(&builder, &app.Container().Resolve<UiBuilder>());
    // The builder is cast to the interface first, so both sides are pointers to the same base part
    // of the object. Equality shows that the interface is bound to the builder itself and not to a
    // second instance.
    EXPECT_EQ(static_cast<IWindowsChecker*>(&builder), &app.Container().Resolve<IWindowsChecker>());
    EXPECT_FALSE(builder.IsAnyWindowsOpened());
}

}  // namespace
