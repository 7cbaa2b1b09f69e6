// The window builder: which root and parent a window goes to, the template cache, the background
// behind a window, the list of current windows, and its two failures.

#include <gtest/gtest.h>

#include "ui_app.h"

namespace {

using namespace UiTesting;
using Lines = std::vector<std::string>;

// Counts Info messages equal to the whole text, not ones that merely contain it; each comparison
// adds 0 or 1.
int CountLines(const Platform::LogCapture& log, const std::string& text) {
    int n = 0;
    for (auto& line : log.Texts(Platform::LogLevel::Info)) n += line == text;
    return n;
}

TEST(UiBuilder, WindowsGoUnderTheWindowsParentOfTheRootOfTheirTypeAndPopUpsUnderThePopUpParent) {
    UiApp ui;
    auto& global = ui.AddRoot(UiRootType::Global, "GlobalRoot");
    auto& local = ui.AddRoot(UiRootType::Local, "LocalRoot");

    auto& plain = ui.Builder().CreateWindow<PlainWindow>(UiRootType::Global);
    // Without an argument the root type is Local, so this window and the pop-up land under the
    // local root. The pop-up's class, not the call, picks the other parent.
    auto& localPlain = ui.Builder().CreateWindow<PlainWindow>();
    auto& popUp = ui.Builder().CreateWindow<PopUpWindow>();
    EXPECT_EQ(plain.Owner().Parent(), global.windowsParent);
    EXPECT_EQ(localPlain.Owner().Parent(), local.windowsParent);
    EXPECT_EQ(popUp.Owner().Parent(), local.popUpsParent);
    // The list is shared by all roots and keeps the order of creation.
    EXPECT_EQ(ui.Builder().CurrentWindows(), (std::vector<Window<>*>{&plain, &localPlain, &popUp}));
}

TEST(UiBuilder, TheTemplateOfAClassIsLoadedAndLoggedOnce) {
    UiApp ui;
    ui.AddRoot();
    // Capturing must start before the first window is made, since only that call loads the
    // template and logs it.
    Platform::LogCapture log;
    auto& first = ui.Builder().CreateWindow<PlainWindow>();
    auto& second = ui.Builder().CreateWindow<PlainWindow>();
    ui.Builder().CreateWindow<PopUpWindow>();
    // The cache holds the template, not the window: two calls give two separate windows.
    EXPECT_NE(&first, &second);
    EXPECT_EQ(CountLines(log, "loading UI/PlainWindow"), 1);
    EXPECT_EQ(CountLines(log, "loading UI/PopUpWindow"), 1);
}

TEST(UiBuilder, WithoutARootOfTheTypeNothingIsCreated) {
    UiApp ui;
    auto& local = ui.AddRoot(UiRootType::Local);
    try {
        ui.Builder().CreateWindow<PlainWindow>(UiRootType::Global);
        // FAIL returns from the test, so the checks after the try block are reached only when the
        // exception was thrown.
        FAIL() << "no global root";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find UiRoot of type Global");
    }
    // The local root exists but is not used as a substitute for the missing global one.
    EXPECT_TRUE(UiApp::Live(*local.windowsParent).empty());
    EXPECT_FALSE(ui.Builder().IsAnyWindowsOpened());
}

TEST(UiBuilder, AMissingTemplateFailsEveryTimeAndIsTriedAgain) {
    // Declared here so that no template can belong to it; its class name turns up in both the log
    // line and the exception text.
    class MissingWindow final : public Window<> {};
    UiApp ui;
    auto& root = ui.AddRoot();
    Platform::LogCapture log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ui.Builder().CreateWindow<MissingWindow>();
            FAIL() << "no template";
        } catch (const WindowNotFoundException& e) {
            EXPECT_STREQ(e.what(), "Can't find window prefab for: MissingWindow");
        }
    }
    EXPECT_EQ(CountLines(log, "loading UI/MissingWindow"), 2);  // an empty result is not cached
    EXPECT_TRUE(UiApp::Live(*root.windowsParent).empty());
    EXPECT_FALSE(ui.Builder().IsAnyWindowsOpened());
}

// Which windows get a background, whether a click on it closes the window, and its look.
TEST(UiBuilder, BackgroundsSitDirectlyBehindTheirWindow) {
    struct Case {
        std::string name;
        // The lambdas below spell out their return type because a deduced one would be a window by
        // value, not a reference to the created one.
        std::function<Window<>&(UiBuilder&)> create;
        bool background;
        bool clickCloses;
        float alpha;  // of the background's image
    };
    const std::vector<Case> cases = {
        {"plain", [](UiBuilder& b) -> Window<>& { return b.CreateWindow<PlainWindow>(); }, false, false, 0},
        {"plain, asked for", [](UiBuilder& b) -> Window<>& { return b.CreateWindow<PlainWindow>(UiRootType::Local, nullptr, true); },
         true, false, 0.5f},
        {"authored, closes on click", [](UiBuilder& b) -> Window<>& { return b.CreateWindow<BackedWindow>(); }, true, true, 0.5f},
        {"authored, stays, transparent", [](UiBuilder& b) -> Window<>& { return b.CreateWindow<StayingBackedWindow>(); }, true,
         false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiApp ui;
        auto& root = ui.AddRoot();
        // With this window first, the parent's children are the earlier window, the background,
        // the new window. That makes live[1] the background and live.back() the window; without a
        // background there are just two.
        ui.Builder().CreateWindow<PlainWindow>();  // an earlier window keeps its place below
        auto& window = c.create(ui.Builder());
        auto live = UiApp::Live(*root.windowsParent);
        ASSERT_EQ(live.size(), c.background ? 3u : 2u);
        EXPECT_EQ(live.back(), &window.Owner());
        // The two remaining fields of a case have no meaning without a background and are not
        // read.
        if (!c.background) continue;

        auto* background = live[1]->GetComponent<UiBackground>();
        ASSERT_NE(background, nullptr);
        EXPECT_NEAR(background->image->color.a, c.alpha, 1e-2);
        // The button is clicked rather than the background itself, so the path from button to
        // background to window is covered. The click is recorded even when the window stays open.
        background->button->Click();
        EXPECT_EQ(window.Owner().IsDestroyed(), c.clickCloses);
        EXPECT_EQ(live[1]->IsDestroyed(), c.clickCloses);  // closing takes the background along
        EXPECT_TRUE(background->clicked);

        // For the case that closes on click this is a second Close and must do no harm; for the
        // others it is the first, and it takes the background along too. No frame is stepped in
        // this test, so the destroyed objects can still be read.
        window.Close();
        EXPECT_TRUE(live[1]->IsDestroyed());
    }
}

TEST(UiBackground, OnlyTheFirstClickRunsTheAction) {
    UiApp ui;
    auto& object = ui.templates.Instantiate("UI/Back", ui.test.Engine().Scenes().Persistent());
    auto& background = *object.GetComponent<UiBackground>();
    background.Click();  // no action yet: just counts as the click
    int clicks = 0;
    // Set too late: the click above has already been used up, so this action never runs.
    background.ClickAction = [&] { ++clicks; };
    background.Click();
    EXPECT_EQ(clicks, 0);

    // The click is remembered per background, so a new instance is needed to see an action run.
    auto& fresh = *ui.templates.Instantiate("UI/Back", ui.test.Engine().Scenes().Persistent()).GetComponent<UiBackground>();
    fresh.ClickAction = [&] { ++clicks; };
    fresh.Click();
    fresh.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(UiBuilder, AWindowClosedWhileItOpensIsNotCurrentAndLeavesNoBackground) {
    UiApp ui;
    auto& root = ui.AddRoot();
    // A background is asked for explicitly, so its absence afterwards shows that it was cleaned
    // up. The returned reference can still be read because the destroyed window is freed only when
    // a frame runs.
    auto& window = ui.Builder().CreateWindow<SelfClosingWindow>(UiRootType::Local, nullptr, true);
    EXPECT_TRUE(window.Owner().IsDestroyed());
    EXPECT_TRUE(ui.Builder().CurrentWindows().empty());
    EXPECT_FALSE(ui.Builder().IsAnyWindowsOpened());
    EXPECT_TRUE(UiApp::Live(*root.windowsParent).empty());
}

TEST(UiBuilder, NoWindowIsOpenedAsSoonAsTheLastOneStartsClosing) {
    UiApp ui;
    ui.AddRoot();
    auto& builder = ui.Builder();
    IWindowsChecker& checker = ui.container.Resolve<IWindowsChecker>();
    EXPECT_EQ(&checker, &builder);
    auto& plain = builder.CreateWindow<PlainWindow>();
    auto& slow = builder.CreateWindow<SlowWindow>();
    // Ends the opening animation, so that the Finish further down acts on the closing one.
    slow.Owner().GetComponent<ManualFader>()->Finish();
    EXPECT_TRUE(checker.IsAnyWindowsOpened());

    plain.Close();
    // A window leaves the list as soon as Close is called, and the others keep their place.
    EXPECT_EQ(builder.CurrentWindows(), (std::vector<Window<>*>{&slow}));
    slow.Close();
    // The two states differ on purpose of the check: the checker already reports no window while
    // the object lives on until its fader finishes.
    EXPECT_FALSE(checker.IsAnyWindowsOpened());
    EXPECT_FALSE(slow.Owner().IsDestroyed());  // its exit animation still runs
    slow.Owner().GetComponent<ManualFader>()->Finish();
    EXPECT_TRUE(slow.Owner().IsDestroyed());
    EXPECT_FALSE(checker.IsAnyWindowsOpened());
}

}  // namespace
