// A window's life cycle: the events and hooks in order, the fader deciding when each step ends,
// and what happens to options of the right, the default and the wrong type.

#include <gtest/gtest.h>

#include "ui_app.h"

namespace {

using namespace UiTesting;
using Lines = std::vector<std::string>;

// The default fader calls back at once, so the whole sequence is in the journal when CreateWindow
// or Close returns, with no frame stepped.
TEST(WindowLifeCycle, WithTheDefaultFaderShowAndCloseFinishInsideTheCall) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<PlainWindow>();
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened"}));
    EXPECT_FALSE(window.IsHidden);
    EXPECT_NE(dynamic_cast<Faders::DefaultFader*>(window.Fader), nullptr);
    // The default fader is a real component on the window's object, so looking it up by the base
    // type finds the same one.
    EXPECT_EQ(window.Fader, window.Owner().GetComponent<Faders::UiFader>());

    ui.journal.lines.clear();
    window.Close();
    EXPECT_EQ(ui.journal.lines, (Lines{"BeforeClosing", "Closing", "Closed"}));
    // Destruction is a mark at this point: no frame has been stepped, and the window is still read
    // through its reference here and in the second Close.
    EXPECT_TRUE(window.Owner().IsDestroyed());

    ui.journal.lines.clear();
    window.Close();  // already destroyed: nothing
    EXPECT_TRUE(ui.journal.lines.empty());
}

// Each half of the life cycle stops at the fader: the first event is raised before the fade, and
// the rest waits for the fader's callback. Destruction waits too, so the window stays alive while
// it fades out.
TEST(WindowLifeCycle, ASlowFaderHoldsOpenedAndClosedUntilItFinishes) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<SlowWindow>();
    auto& fader = *window.Owner().GetComponent<ManualFader>();
    EXPECT_EQ(window.Fader, &fader);  // the template's own fader, not a default one
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening"}));
    fader.Finish();
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened"}));

    ui.journal.lines.clear();
    window.Close();
    EXPECT_EQ(ui.journal.lines, (Lines{"BeforeClosing", "Closing"}));
    EXPECT_FALSE(window.Owner().IsDestroyed());
    fader.Finish();
    EXPECT_EQ(ui.journal.lines, (Lines{"BeforeClosing", "Closing", "Closed"}));
    EXPECT_TRUE(window.Owner().IsDestroyed());
}

TEST(WindowLifeCycle, HideDeactivatesAfterTheFadeAndShowBringsItBack) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<SlowWindow>();
    auto& fader = *window.Owner().GetComponent<ManualFader>();
    // Completes the opening first. Otherwise its callback would still be pending, and the Finish
    // after Hide would run both.
    fader.Finish();

    window.Hide();
    // The flag is not symmetrical: Hide sets it before the fade, Show clears it after the fade. It
    // is therefore false just while the window is fully shown or still fading in for a second time
    // is over.
    EXPECT_TRUE(window.IsHidden);
    EXPECT_TRUE(window.Owner().ActiveSelf());  // until the fade-out ends
    fader.Finish();
    EXPECT_FALSE(window.Owner().ActiveSelf());
    EXPECT_EQ(ui.Builder().CurrentWindows(), (std::vector<Window<>*>{&window}));  // hidden is still current

    window.Show();
    EXPECT_TRUE(window.Owner().ActiveSelf());
    EXPECT_TRUE(window.IsHidden);  // until the fade-in ends
    fader.Finish();
    EXPECT_FALSE(window.IsHidden);
}

// Close gives up before its first step: even BeforeClosing is missing from the journal, and the
// window still counts as open.
TEST(WindowLifeCycle, AStaticWindowIgnoresClose) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<StaticWindow>();
    ui.journal.lines.clear();
    window.Close();
    EXPECT_TRUE(ui.journal.lines.empty());
    EXPECT_FALSE(window.Owner().IsDestroyed());
    EXPECT_TRUE(ui.Builder().IsAnyWindowsOpened());
}

// Components on an inactive object have not woken yet. "Opening" is in the journal, so the object
// was activated, and Awake had subscribed, before the event was raised.
TEST(WindowLifeCycle, AnInactiveTemplateIsActivatedAndGetsItsFaderWhenShown) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<InactiveWindow>();
    EXPECT_TRUE(window.Owner().ActiveSelf());
    EXPECT_NE(window.Fader, nullptr);
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened"}));
}

TEST(WindowOptions, GivenOptionsAreStoredAndPreparedAfterOpening) {
    UiApp ui;
    ui.AddRoot();
    auto options = std::make_shared<TestOptions>();
    options->label = "given";
    auto& window = ui.Builder().CreateWindowWithOptions<OptionsWindow>(options);
    // Compares pointers: the window shares the caller's options object and does not copy it.
    EXPECT_EQ(window.Options, options);
    // The default fader finishes at once, so Prepare comes after the whole opening.
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened", "Prepare given"}));
}

TEST(WindowOptions, ShowWithNoOptionsPreparesWithTheDefaults) {
    UiApp ui;
    ui.AddRoot();
    auto& window = ui.Builder().CreateWindow<OptionsWindow>();  // opened without options: no Prepare
    EXPECT_EQ(window.Options, nullptr);
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened"}));

    ui.journal.lines.clear();
    // Null stands for default options: a TestOptions is created and stored before Prepare, which
    // is why its label can be read there. The window is already open, yet the full opening
    // sequence runs again.
    window.ShowWithOptions(nullptr);
    ASSERT_NE(window.Options, nullptr);
    EXPECT_EQ(window.Options->label, "default");
    EXPECT_EQ(ui.journal.lines, (Lines{"Opening", "Opened", "OnWindowOpened", "Prepare default"}));
}

// The type is checked before the show begins, so not even "Opening" is noted. The caller still
// gets a window back, with Options left null.
TEST(WindowOptions, OptionsOfTheWrongTypeAreLoggedAndTheWindowIsNotShown) {
    UiApp ui;
    ui.AddRoot();
    Platform::LogCapture log;
    auto& window = ui.Builder().CreateWindowWithOptions<OptionsWindow>(std::make_shared<OtherOptions>());
    EXPECT_TRUE(ui.journal.lines.empty());
    EXPECT_EQ(window.Options, nullptr);
    // Comparing the whole list also proves that this is the single error logged.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              (Lines{"Error while opening window OptionsWindow: options must have type TestOptions but have OtherOptions"}));
    EXPECT_EQ(ui.Builder().CurrentWindows(), (std::vector<Window<>*>{&window}));  // exists, and counts as current
}

// PlainWindow derives from Window<>, which has no options type, so even a well-formed TestOptions
// is refused and the window is not shown.
TEST(WindowOptions, APlainWindowRefusesOptions) {
    UiApp ui;
    ui.AddRoot();
    Platform::LogCapture log;
    ui.Builder().CreateWindowWithOptions<PlainWindow>(std::make_shared<TestOptions>());
    EXPECT_TRUE(ui.journal.lines.empty());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error), (Lines{"Window PlainWindow can not parse any options, use Window<T> instead"}));
}

}  // namespace
