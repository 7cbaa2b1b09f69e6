// The debug tools in the booted program: the options each build keeps, the button, the panel's
// tabs over two openings, and the level chooser.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/ads.h"
#include "debug_launch.h"
#include "platform/services.h"

namespace {

using namespace Corvid::DebugPanel;
using Corvid::BuildType;
using DebugTests::DebugLaunch;
namespace Options = Corvid::DebugOptions;

// Accepts the runtime, toggle and invokable lists alike, since it needs only Options() with named
// entries. The order is kept, so comparing the result checks the order of registration as well as
// the names.
std::vector<std::string> NamesOf(const auto& list) {
    std::vector<std::string> names;
    for (auto& option : list.Options()) names.push_back(option->Name);
    return names;
}

// A data folder whose preferences hold `values` before the program first reads them.
struct SeededData {
    // The store is local to this body, so it is gone before a test launches the program on the
    // same folder. The folder is a member and therefore already exists when the body runs.
    explicit SeededData(std::function<void(Platform::PreferenceStore&)> seed) {
        Platform::PreferenceStore store(dir.Path());
        seed(store);
    }
    // Tests declare the seeded data ahead of the launch, so the folder outlives the program that
    // uses it.
    Testing::TempDir dir;
};

// The seeded 5 lies above the highest clock allowed, 3. The clamped value has to turn up in three
// places: the engine's clock, the option the panel shows, and the store.
TEST(DebugProgram, ADevelopmentBuildListsEveryModulesOptionsAndRestoresTheStoredTimeScaleClamped) {
    SeededData data([](Platform::PreferenceStore& s) { s.SetFloat("Time Scale", 5.0f); });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    auto& router = launch.Container()->Resolve<Options::DebugOptionsRouter>();
    // Whole lists are compared, so an added, missing or moved option fails here. Other checks rely
    // on these positions: index 0 is the time scale below, and the advertising test takes
    // invokables 0 and 1.
    EXPECT_EQ(NamesOf(router.Runtime()), (std::vector<std::string>{"Time Scale", "Panel alpha"}));
    EXPECT_EQ(NamesOf(router.Toggles()), (std::vector<std::string>{"Enable saves", "Interstitials enabled", "Visible debug button",
                                                                   "Visible FPS panel", "Visible device info panel"}));
    EXPECT_EQ(NamesOf(router.Invokables()), (std::vector<std::string>{"Ad banner control", "Applovin MAX SDK Debugger"}));
    EXPECT_EQ(launch.test.Engine().GetTime().timeScale, 3.0f);
    EXPECT_EQ(router.Runtime().Options()[0]->Value, 3.0f);
    // The clamped value is written back, so the 5 does not remain in the preferences for the next
    // start.
    EXPECT_EQ(launch.Container()->Resolve<Platform::PreferenceStore>().GetFloat("Time Scale"), 3.0f);
    EXPECT_EQ(launch.Find<DebugButton>().size(), 1u);
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0) << ::testing::PrintToString(launch.log.Texts(Platform::LogLevel::Error));
}

// A stored clock of zero or below would freeze the game and the panel that could reset it.
TEST(DebugProgram, AStoredTimeScaleOfZeroOrBelowStartsAtTheSlowestClockAllowed) {
    // Three ways of being too low: exactly zero, negative, and positive but under the minimum. The
    // last shows that the limit is 0.1 itself and not merely "above zero".
    for (float stored : {0.0f, -1.0f, 0.05f}) {
        SCOPED_TRACE(stored);
        SeededData data([stored](Platform::PreferenceStore& s) { s.SetFloat("Time Scale", stored); });
        DebugLaunch launch(BuildType::Debug, data.dir.Path());
        ASSERT_TRUE(launch.placed);
        // 0.1 has no exact binary form, so this allows a few units of rounding, where the 3 in the
        // test above can be compared exactly.
        EXPECT_FLOAT_EQ(launch.test.Engine().GetTime().timeScale, 0.1f);
        EXPECT_FLOAT_EQ(launch.Container()->Resolve<Platform::PreferenceStore>().GetFloat("Time Scale"), 0.1f);
    }
}

TEST(DebugProgram, TheReleaseBuildKeepsNoOptionReadsNoStoredValueAndShowsNoButton) {
    SeededData data([](Platform::PreferenceStore& s) {
        // 2 is within the range a development build accepts, so a clock of 1 below can only mean
        // that the value was not applied, not that it was clamped.
        s.SetFloat("Time Scale", 2.0f);
        s.SetInt("Enable saves", 0);
    });
    DebugLaunch launch(BuildType::Release, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    auto& router = launch.Container()->Resolve<Options::DebugOptionsRouter>();
    EXPECT_TRUE(router.Runtime().Options().empty());
    EXPECT_TRUE(router.Toggles().Options().empty());
    EXPECT_TRUE(router.Invokables().Options().empty());
    EXPECT_EQ(launch.test.Engine().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(launch.Container()->Resolve<Corvid::Saves::ISaveContext>().IsBlocked()) << "the stored switch is not applied";
    EXPECT_TRUE(launch.Find<DebugButton>().empty());
    EXPECT_TRUE(launch.Find<FpsPanel>().empty());
    EXPECT_TRUE(launch.Find<DeviceInfoPanel>().empty());
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0) << ::testing::PrintToString(launch.log.Texts(Platform::LogLevel::Error));
}

TEST(DebugProgram, TheReopenedPanelShowsTheTabLastUsedAndAnOutOfRangeStoredTabShowsTheFirst) {
    // With four tabs the valid indices are 0 to 3, so 9 has to fall back to 0.
    SeededData data([](Platform::PreferenceStore& s) { s.SetInt("DebugLastTabIndex", 9); });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    auto* panel = launch.OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->TabCount(), 4);
    EXPECT_EQ(panel->CurrentTabIndex(), 0);
    EXPECT_TRUE(panel->tabs[0]->IsTabActive());
    // Tools are looked up across the loaded scenes, so which ones are found tells which tab's page
    // is built: this one belongs to tab 0, the haptics tester to tab 2.
    EXPECT_NE(launch.FindTool<RuntimeOptionsPanel>(), nullptr) << "the first tab's tools are on the page";

    Testing::Tap(launch.test, *panel->tabs[2]->TabButton);
    EXPECT_EQ(panel->CurrentTabIndex(), 2);
    EXPECT_FALSE(panel->tabs[0]->IsTabActive());
    EXPECT_EQ(launch.FindTool<RuntimeOptionsPanel>(), nullptr) << "the page was rebuilt";
    EXPECT_NE(launch.FindTool<HapticsDebug>(), nullptr);

    Testing::Tap(launch.test, *panel->closeButton);
    // The panel is gone after this frame, so the old pointer must not be used again; it is taken
    // anew from OpenPanel below.
    launch.test.Step();
    EXPECT_EQ(launch.Panel(), nullptr);
    panel = launch.OpenPanel();
    ASSERT_NE(panel, nullptr);
    // The 2 comes from the tap before closing, which shows that the choice replaced the stored 9.
    EXPECT_EQ(panel->CurrentTabIndex(), 2);
    EXPECT_TRUE(panel->tabs[2]->IsTabActive());
    EXPECT_EQ(launch.Find<DebugPanel>().size(), 1u) << "a second tap on the button opens no second panel";
}

TEST(DebugProgram, TheLevelChooserClampsToOneIgnoresTextAndMovesToTheChosenLevel) {
    // Seeding the index opens the panel straight on the tab that holds the level chooser, with no
    // tap on the tab bar.
    SeededData data([](Platform::PreferenceStore& s) { s.SetInt("DebugLastTabIndex", 1); });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    ASSERT_NE(launch.OpenPanel(), nullptr);
    auto* chooser = launch.FindTool<ChooseLevelDebug>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->ChosenLevel(), 2) << "the default";
    auto& prefs = launch.Container()->Resolve<Platform::PreferenceStore>();
    struct Case {
        const char* typed;
        int expected;
    };
    // The cases build on each other, so their order matters: "abc" gives 5 only because "5" was
    // entered just before it. Empty text is not treated like "abc" but goes to 1, spaces around a
    // number are ignored, and a number too large for 32 bits stops at the largest one, 2147483647.
    for (auto c : {Case{"0", 1}, Case{"5", 5}, Case{"abc", 5}, Case{"-3", 1}, Case{"", 1}, Case{" 4 ", 4},
                   Case{"99999999999", INT32_MAX}}) {
        chooser->EndEdit(c.typed);
        EXPECT_EQ(chooser->ChosenLevel(), c.expected) << '"' << c.typed << '"';
        // The stored value is checked after every entry, so it has to follow the choice at once
        // and not only when the panel closes or the move button is pressed.
        EXPECT_EQ(prefs.GetInt(ChooseLevelDebug::Key), c.expected) << '"' << c.typed << '"';
    }
    // The step buttons stop at 1 as typing does.
    chooser->EndEdit("1");
    Testing::Tap(launch.test, *chooser->lessButton);
    EXPECT_EQ(chooser->ChosenLevel(), 1);
    EXPECT_EQ(chooser->chosenLabel->text, "1");
    // Two steps up from 1 give 3. Had the step down gone to 0 behind a label still showing 1, the
    // result would be 2.
    Testing::Tap(launch.test, *chooser->moreButton);
    Testing::Tap(launch.test, *chooser->moreButton);
    EXPECT_EQ(chooser->ChosenLevel(), 3);
    Testing::Tap(launch.test, *chooser->moveButton);
    launch.test.Step(3);
    EXPECT_EQ(launch.Container()->Resolve<Orvane::Levels::ILevelProvider>().CurrentLevelNumber(), 3);
    EXPECT_EQ(launch.Panel(), nullptr) << "moving closes the panel";
}

TEST(DebugProgram, TheLevelHotKeysLogTheirKeyAndFireTheirSignalWithAltAndCtrlHeld) {
    DebugLaunch launch(BuildType::Debug);
    ASSERT_TRUE(launch.placed);
    // Casting to a reference throws std::bad_cast if the container binds another implementation,
    // so the test stops here instead of going on with a null pointer.
    auto& hotKeys = dynamic_cast<Orvane::Input::HotKey::HotKeyDebug&>(launch.Container()->Resolve<Orvane::Input::HotKey::IHotKeyDebug>());
    ASSERT_EQ(hotKeys.Count(), 3u);
    auto& bus = launch.Container()->Resolve<Platform::SignalBus>();
    std::vector<std::string> fired;
    auto ending = bus.Subscribe<Orvane::Levels::LevelFailing>([&] { fired.push_back("failing"); });
    auto completing = bus.Subscribe<Orvane::Levels::LevelCompleting>([&] { fired.push_back("completing"); });
    auto restarting = bus.Subscribe<Orvane::Levels::LevelRestarting>([&] { fired.push_back("restarting"); });
    auto& input = Platform::InputSystem::Current();
    // The first step lets the engine take in the queued keys, and the hot keys are then updated
    // while they are still held. Everything is released and stepped once more afterwards, so no
    // key or modifier leaks into the next press.
    auto press = [&](Platform::Key key, bool withModifiers) {
        // The comma joins both calls into the single statement that the condition governs.
        if (withModifiers) input.QueueKey(Platform::Key::LeftCtrl, true), input.QueueKey(Platform::Key::LeftAlt, true);
        input.QueueKey(key, true);
        launch.test.Step();
        hotKeys.UpdateActions();  // nothing in the program steps them; a developer's tool would
        input.QueueKey(key, false);
        input.QueueKey(Platform::Key::LeftCtrl, false);
        input.QueueKey(Platform::Key::LeftAlt, false);
        launch.test.Step();
    };
    press(Platform::Key::F, false);
    EXPECT_TRUE(fired.empty()) << "F alone is no hot key";
    press(Platform::Key::F, true);
    press(Platform::Key::C, true);
    press(Platform::Key::R, true);
    // Comparing the whole list shows that each key fired its own signal exactly once, and that
    // none of them set off another's.
    EXPECT_EQ(fired, (std::vector<std::string>{"failing", "completing", "restarting"}));
    for (auto* line : {"<color=cyan>HotKey 'F': LevelFailAction </color>", "<color=cyan>HotKey 'C': LevelCompleteAction </color>",
                       "<color=cyan>HotKey 'R': LevelRestartAction </color>"})
        EXPECT_TRUE(launch.log.Contains(line)) << line;
}

// A page shorter than its content scrolls when dragged on a header, as far as the content reaches.
TEST(DebugProgram, DraggingAHeaderScrollsThePageWithinItsContent) {
    DebugLaunch launch(BuildType::Debug);
    ASSERT_TRUE(launch.placed);
    auto* panel = launch.OpenPanel();
    ASSERT_NE(panel, nullptr);
    auto* area = panel->debugPage->Owner().GetComponent<DebugScrollArea>();
    ASSERT_TRUE(area && area->content);
    auto& pageRect = *panel->debugPage->Owner().GetComponent<Platform::RectTransform>();
    pageRect.sizeDelta.y -= 700.0f;  // a page of about 340 units, below the content's height
    launch.test.Step(2);
    const float page = pageRect.CanvasRect().Size().y, content = area->content->sizeDelta.y;
    // The content can scroll by its height minus the page's. At least 200 units of room means the
    // 120-unit drag below is not cut short by the end of the content.
    ASSERT_GT(content, page + 200.0f);
    auto* header = launch.Find<DebugComponentHeader>().front();
    const Platform::Canvas* canvas = nullptr;
    // Climbs from the header to the nearest object carrying a canvas, which is needed to turn
    // canvas positions into the screen positions the pointer takes.
    for (auto* o = &header->Owner(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Drags by the given number of canvas units, with a frame after each of press, move and
    // release. The header's centre is read anew on each call, because the header moves along with
    // the content it sits in.
    auto drag = [&](float by) {
        auto from = header->Owner().GetComponent<Platform::RectTransform>()->CanvasRect().Center();
        Platform::UiPointer::Down(canvas->CanvasToScreen(from));
        launch.test.Step();
        Platform::UiPointer::Move(canvas->CanvasToScreen(from + glm::vec2(0.0f, by)));
        launch.test.Step();
        Platform::UiPointer::Up(canvas->CanvasToScreen(from + glm::vec2(0.0f, by)));
        launch.test.Step();
    };
    // A drag downwards at the top is held at 0, so the next drag starts from 0 and its 120 units
    // can be read off directly.
    drag(-50.0f);
    EXPECT_EQ(area->content->anchoredPosition.y, 0.0f) << "not above the top";
    drag(120.0f);
    EXPECT_NEAR(area->content->anchoredPosition.y, 120.0f, 1.0f);
    area->ScrollTo(5000.0f);  // the header has gone up under the tab bar: no drag on it now
    // The furthest offset is the content's height less the page's: a page of 340 units over
    // content of 900 would stop at 560, however far beyond that the request goes.
    EXPECT_NEAR(area->content->anchoredPosition.y, content - page, 1.0f) << "not past the end";
    Testing::Tap(launch.test, *panel->tabs[1]->TabButton);
    EXPECT_EQ(area->content->anchoredPosition.y, 0.0f) << "another tab starts at its top";
}

// The advertiser's options act on the advertiser and the mediation service of the running program.
TEST(DebugProgram, TheAdvertisingOptionsSwitchInterstitialsShowTheBannerAndOpenTheSdkDebugger) {
    DebugLaunch launch(BuildType::Debug);
    ASSERT_TRUE(launch.placed);
    auto& c = *launch.Container();
    auto& router = c.Resolve<Options::DebugOptionsRouter>();
    auto& availability = c.Resolve<Corvid::Advertising::Interstitials::Availability::IInterstitialsAvailabilityProvider>();
    // Found by name, so this test does not depend on the toggle's place in the list. The two
    // iterators come from separate calls, so Options() has to hand out the same list each time.
    auto toggle = std::find_if(router.Toggles().Options().begin(), router.Toggles().Options().end(),
                               [](auto& o) { return o->Name == "Interstitials enabled"; });
    // Must stop the test on failure, since the iterator is dereferenced next.
    ASSERT_NE(toggle, router.Toggles().Options().end());
    (*toggle)->UpdateWith(false);
    EXPECT_FALSE(availability.IsAvailable());
    (*toggle)->UpdateWith(true);
    EXPECT_TRUE(availability.IsAvailable());

    auto& banner = *router.Invokables().Options().at(0);
    ASSERT_EQ(banner.InvocationsList.size(), 2u);
    EXPECT_EQ(banner.InvocationsList[0].Name, "Show banner");
    EXPECT_EQ(banner.InvocationsList[1].Name, "Hide banner");
    // The cast reaches the simulated service behind the interface, whose state shows whether the
    // banner is really up.
    auto& sdk = dynamic_cast<Platform::AdMediation::SimulatedAdMediation&>(c.Resolve<Platform::AdMediation::IAdMediationSdk>());
    banner.InvocationsList[0].OnInvoked();
    // Showing is given three frames to take effect. Hiding is checked with no step in between, so
    // it has to work within the call itself.
    launch.test.Step(3);
    EXPECT_TRUE(sdk.IsBannerShown());
    banner.InvocationsList[1].OnInvoked();
    EXPECT_FALSE(sdk.IsBannerShown());

    auto& debugger = *router.Invokables().Options().at(1);
    ASSERT_EQ(debugger.InvocationsList.size(), 1u);
    EXPECT_EQ(debugger.InvocationsList[0].Name, "Open SDK Debugger");
    debugger.InvocationsList[0].OnInvoked();
    EXPECT_TRUE(launch.log.Contains("Ad mediation stand-in: ")) << "the stand-in's debugger reports its state";
}

// The save reset takes the backup too: one left behind would hand the old progress back.
TEST(DebugProgram, TheSaveResetRemovesTheSaveAndItsBackup) {
    // The "System" tab, where the reset buttons are.
    SeededData data([](Platform::PreferenceStore& s) { s.SetInt("DebugLastTabIndex", 3); });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    ASSERT_NE(launch.OpenPanel(), nullptr);
    launch.test.Step();
    auto* reset = launch.FindTool<ResetSavesDebugComponent>();
    ASSERT_TRUE(reset && reset->resetSaveButton);
    // The files are written after the program has booted, so the reset has to act on what is on
    // the disk at that moment. Each temporary stream closes at the end of its statement, so both
    // files are complete before the tap.
    for (auto* name : {"save.dat", "save.dat.bak"}) std::ofstream(data.dir.Path() / name) << "progress";
    Testing::Tap(launch.test, *reset->resetSaveButton);
    // symlink_status does not follow links, so even a link pointing nowhere would count as a
    // leftover.
    for (auto* name : {"save.dat", "save.dat.bak"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data.dir.Path() / name))) << name;
    EXPECT_TRUE(std::filesystem::exists(data.dir.Path() / "prefs.json")) << "only the save was asked for";
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0) << ::testing::PrintToString(launch.log.Texts(Platform::LogLevel::Error));
}

TEST(DebugProgram, TheWalletEditorOfAGameWithoutCurrenciesTakesItsHeaderAndLineAlong) {
    SeededData data([](Platform::PreferenceStore& s) { s.SetInt("DebugLastTabIndex", 2); });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    ASSERT_NE(launch.OpenPanel(), nullptr);
    launch.test.Step();
    EXPECT_EQ(launch.FindTool<WalletDebug>(), nullptr);
    std::vector<std::string> headers;
    for (auto* header : launch.Find<DebugComponentHeader>()) headers.push_back(header->label->text);
    // The full list of headers is compared, so a wallet header left behind without its editor
    // would show up as a fourth entry.
    EXPECT_EQ(headers, (std::vector<std::string>{"Haptics", "Actions", "Quality"})) << "the game registers no currency";
    EXPECT_EQ(launch.log.Count(Platform::LogLevel::Error), 0);
}

TEST(DebugProgram, TheQualitySelectorStartsAtTheLevelInUseAndItsChoiceIsAppliedLoggedAndStored) {
    SeededData data([](Platform::PreferenceStore& s) {
        s.SetInt("DebugLastTabIndex", 2);
        // Medium is neither the first nor the last level, so a selector that ignored the level in
        // use and began at either end would show another name.
        s.SetString(Platform::QualitySettings::PreferenceKey, "Medium");
    });
    DebugLaunch launch(BuildType::Debug, data.dir.Path());
    ASSERT_TRUE(launch.placed);
    ASSERT_NE(launch.OpenPanel(), nullptr);
    auto* selector = launch.FindTool<QualityDebug>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->selectedLabel->text, "Quality: <b>Medium</b>");
    // The selector starts at index 1, so two steps go from 1 to 2 and then wrap round to 0, which
    // is High.
    Testing::Tap(launch.test, *selector->nextButton);
    Testing::Tap(launch.test, *selector->nextButton);  // past the cheapest, round to the first
    EXPECT_EQ(selector->selectedLabel->text, "Quality: <b>High</b>");
    auto& quality = launch.Container()->Resolve<Platform::QualitySettings>();
    EXPECT_EQ(quality.Current().name, std::string("Medium")) << "stepping through chooses nothing yet";
    Testing::Tap(launch.test, *selector->applyButton);
    EXPECT_EQ(quality.Current().name, std::string("High"));
    // The numbers in brackets are the levels' places in the list. The change is logged from 1 to 0
    // directly, so the level stepped over on the way was not applied.
    EXPECT_TRUE(launch.log.Contains("<color=green>Changing quality settings: </color>from: \"Medium\"(1) to: \"High\"(0)"));
    EXPECT_EQ(launch.Container()->Resolve<Platform::PreferenceStore>().GetString(Platform::QualitySettings::PreferenceKey), "High");
}

}  // namespace
