// Application event relays and the small scene components.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/canvas.h"
#include "platform/render.h"
#include "support/harness.h"
#include "tools/random_choice.h"
#include "tools/rich_text.h"
#include "tools/scene_tools.h"
#include "tools/screen_units.h"
#include "tools/tools.h"

namespace {

using Platform::LogCapture;

TEST(ApplicationEvents, TrackerRelaysPauseFocusAndQuitWithTheirLogLines) {
    Testing::TestEngine test;
    auto& tracker = test.Engine().Scenes().Persistent().CreateObject("Events").AddComponent<Corvid::Utils::ApplicationEventsTracker>(test.Engine().App());
    std::vector<std::string> seen;
    // All three subscriptions push into one list, so the comparison below checks the order between
    // signals as well as their values: paused, unfocused, unpaused and quit must read pause, blur,
    // resume, quit. The connections stay in locals so that they last as long as the calls on the
    // app.
    auto a = tracker.ApplicationPause().Subscribe([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    auto b = tracker.ApplicationFocus().Subscribe([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto c = tracker.ApplicationQuitting().Subscribe([&] { seen.push_back("quit"); });
    // Capturing has to begin before the app is driven, as the lines are logged during the calls
    // below.
    LogCapture log;
    auto& app = test.Engine().App();
    app.SetPaused(true);
    app.SetFocused(false);
    app.SetPaused(false);
    app.Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
    EXPECT_TRUE(log.Contains("Application paused <color=blue>True</color>"));
    EXPECT_TRUE(log.Contains("Application has focus False"));
    EXPECT_TRUE(log.Contains("Application quitting"));
}

TEST(ApplicationEvents, UtilitiesModuleBindsTheTrackerOnItsOwnObject) {
    // Here the installers make the tracker and the test only resolves it. A pause set on the app's
    // engine must still reach it, which shows that the binding is wired to that same application.
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<Corvid::UtilsInstaller>());
    auto& tracker = app.Container().Resolve<Corvid::Utils::ApplicationEventsTracker>();
    int pauses = 0;
    auto connection = tracker.ApplicationPause().Subscribe([&](bool) { ++pauses; });
    app.Engine().App().SetPaused(true);
    EXPECT_EQ(pauses, 1);
}

// Members are initialised from top to bottom, so the engine must stay first: the scene, the
// objects and the preferences are all references into it. No switcher exists until a test calls
// Make, which leaves room to store a preference beforehand.
struct SwitcherFixture : ::testing::Test {
    Testing::TestEngine test;
    Platform::Scene& scene = test.Engine().Scenes().Persistent();
    Platform::GameObject& a = scene.CreateObject("A");
    Platform::GameObject& b = scene.CreateObject("B");
    Platform::GameObject& host = scene.CreateObject("Switch");
    Platform::PreferenceStore& prefs = test.Engine().Prefs();

    Orvane::Tools::EnableSwitcher& Make(std::vector<Platform::GameObject*> list, bool onlyInDebug = false) {
        host.AddComponent<Platform::Button>();
        // The id, flag and list are filled in only after the component is built, so it cannot act
        // on them in its constructor. The step at the end lets it start with them. The id "Cheats"
        // gives the preference key "local:SwitcherCheats".
        auto& s = host.AddComponent<Orvane::Tools::EnableSwitcher>(test.Engine().Prefs());
        s.id = "Cheats";
        s.onlyInDebug = onlyInDebug;
        s.listToSwitch = std::move(list);
        test.Step();
        return s;
    }
};

TEST_F(SwitcherFixture, EmptyListDoesNothingAndStoresNothing) {
    Make({});
    EXPECT_FALSE(prefs.HasKey("local:SwitcherCheats"));
    EXPECT_TRUE(host.ActiveSelf());
}

TEST_F(SwitcherFixture, StoredStateIsAppliedAndTheButtonFlipsAndStoresIt) {
    // Stored before Make because the switcher applies the saved state as it starts. The state is
    // kept as the text "True" or "False".
    prefs.SetString("local:SwitcherCheats", "False");
    auto& s = Make({&a, &b});
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    host.GetComponent<Platform::Button>()->Click();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(prefs.GetString("local:SwitcherCheats"), "True");
    // Hides the first object without telling the switcher, so the stored state still says "True"
    // and the second object is still shown. Flipping the stored value would leave the first object
    // hidden; reading that object's own state turns it on.
    a.SetActive(false);
    s.Toggle();  // follows the first listed object
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(SwitcherFixture, FirstStartDefaultsToShownAndRecordsIt) {
    Make({&a});
    EXPECT_TRUE(a.ActiveSelf());
    // Nothing was stored before the start, so this value can only come from the switcher recording
    // its default.
    EXPECT_EQ(prefs.GetString("local:SwitcherCheats"), "True");
}

TEST_F(SwitcherFixture, DebugOnlySwitchHidesItsObjectsAndItself) {
    // The button sits on the host, so hiding the host also takes away the means of switching the
    // objects back on.
    Make({&a, &b}, true);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_FALSE(host.ActiveSelf());
}

TEST(SmallTools, VersionLabelAndLoggerSwitch) {
    Testing::TestEngine test;
    test.Engine().App().version = "1.2.3";
    auto& label = test.Engine().Scenes().Persistent().CreateObject("Version");
    auto& text = label.AddComponent<Platform::Text>();
    // No frame is stepped before the check, so the label is filled while the component is being
    // added. The version and the Text must both be in place by then.
    auto& indicator = label.AddComponent<Orvane::Tools::VersionIndicator>(test.Engine().App());
    (void)indicator;
    EXPECT_EQ(text.text, "v1.2.3");

    LogCapture log;
    test.Engine().Scenes().Persistent().CreateObject("Logger").AddComponent<Orvane::Tools::LoggerDisabler>();
    EXPECT_FALSE(Platform::Log::IsEnabled());
    Platform::Log::Info("hidden line");
    // The log switch is static and outlives this engine; left off, it would silence later tests in
    // the same process.
    Platform::Log::SetEnabled(true);
    EXPECT_TRUE(log.Contains("All debug logs will be disabled after this line in release build."));
    EXPECT_FALSE(log.Contains("hidden line"));
}

TEST(RandomChoice, WeightsDecideTheShareAndExclusionsAreNeverPicked) {
    std::mt19937 random(7);
    Orvane::Tools::WeightedMap<std::string> weighted;
    weighted.Add("rare", 1.0f);
    weighted.Add("common", 3.0f);
    weighted.Add("never", 0.0f);
    std::map<std::string, int> counts;
    for (int i = 0; i < 8000; ++i) ++counts[weighted.Pick(random)];
    // The weights add up to 4, so "common" is due 3/4 of the picks and "rare" 1/4: about 6000 and
    // 2000 of 8000. The tolerance of 0.03 allows 240 picks either way.
    EXPECT_NEAR(counts["common"] / 8000.0, 0.75, 0.03);
    EXPECT_NEAR(counts["rare"] / 8000.0, 0.25, 0.03);
    // Asked with count, since indexing the map would itself insert the missing key.
    EXPECT_EQ(counts.count("never"), 0u);
    // A zero weight is accepted and simply not picked, while a negative one is refused on adding.
    // A map with no entries fails only when picked from.
    EXPECT_THROW(weighted.Add("bad", -1.0f), std::invalid_argument);
    EXPECT_THROW(Orvane::Tools::WeightedMap<int>().Pick(random), std::logic_error);

    Orvane::Tools::RandomPicker<int> picker({1, 2, 3, 4});
    std::map<int, int> picked;
    for (int i = 0; i < 4000; ++i) ++picked[picker.Pick(random, {2, 4})];
    EXPECT_EQ(picked.size(), 2u);  // only 1 and 3, about evenly
    EXPECT_NEAR(picked[1] / 4000.0, 0.5, 0.04);
    EXPECT_THROW(picker.Pick(random, {1, 2, 3, 4}), std::logic_error);
}

TEST(RichTextAndScreenUnits, ColouredTextsAndDensityIndependentPixels) {
    EXPECT_EQ(Orvane::Tools::Colored("Loading", "#00FF00AA"), "<color=#00FF00AA>Loading</color>");
    EXPECT_EQ(Orvane::Tools::Red("failed"), "<color=red>failed</color>");
    EXPECT_EQ(Orvane::Tools::Green("ok"), "<color=green>ok</color>");
    EXPECT_EQ(Orvane::Tools::Yellow("hm"), "<color=yellow>hm</color>");
    EXPECT_EQ(Orvane::Tools::Blue("True"), "<color=blue>True</color>");

    // The screen metrics are static, so they are saved here and put back at the end for the tests
    // that follow. Only the density changes in between: 320 dots per inch gives a scale of 2, so
    // 12 dp is 24 pixels and back.
    auto window = Platform::Screen::WindowSize();
    auto drawable = Platform::Screen::DrawableSize();
    float dpi = Platform::Screen::Dpi();
    Platform::Screen::SetWindow(window, drawable, 320.0f);
    const Platform::ScreenMetrics screen;
    EXPECT_FLOAT_EQ(Orvane::Tools::DensityScale(screen), 2.0f);
    EXPECT_FLOAT_EQ(Orvane::Tools::DpToPixels(screen, 12.0f), 24.0f);
    EXPECT_FLOAT_EQ(Orvane::Tools::PixelsToDp(screen, 24.0f), 12.0f);
    Platform::Screen::SetWindow(window, drawable, dpi);
}

TEST(RichTextAndScreenUnits, ScreenPointsBecomePointsFromARectsPivot) {
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("Canvas");
    auto& canvas = root.AddComponent<Platform::Canvas>();
    // With the reference resolution equal to the screen's size, one canvas unit is one screen unit
    // and the offsets below need no scaling.
    canvas.referenceResolution = Platform::Screen::Size();
    root.AddComponent<Platform::RectTransform>().Stretch();
    auto& panel = root.CreateChild("Panel");
    auto& rect = panel.AddComponent<Platform::RectTransform>();
    rect.sizeDelta = {200.0f, 100.0f};
    rect.anchoredPosition = {100.0f, 0.0f};
    rect.pivot = {0.0f, 0.5f};
    // The panel's pivot sits at its left edge's middle: 100 right of the screen's centre.
    auto centre = Platform::Screen::Size() * 0.5f;
    EXPECT_EQ(Orvane::Tools::ScreenToRectPoint(rect, centre + glm::vec2(100.0f, 0.0f)), glm::vec2(0.0f));
    // The pivot lies 100 right of the centre, so a point 150 right and 30 up is 50 right and 30 up
    // from it.
    EXPECT_EQ(Orvane::Tools::ScreenToRectPoint(rect, centre + glm::vec2(150.0f, 30.0f)), glm::vec2(50.0f, 30.0f));
}

TEST(SceneTools, StartSceneLoaderLoadsTheSplashByDefault) {
    Testing::TestEngine test;
    std::vector<std::string> built;
    // The scenes are empty; their builders only note the name, so the list shows which were built
    // and in what order.
    for (const char* name : {"Splash", "Menu"})
        test.Engine().Scenes().Register(name, [&built, name](Platform::Scene&) { built.push_back(name); });
    auto& first = test.Engine().Scenes().Persistent().CreateObject("Start");
    first.AddComponent<Orvane::Tools::StartSceneLoader>(test.Engine().Scenes());
    auto& other = test.Engine().Scenes().Persistent().CreateObject("Other");
    other.AddComponent<Orvane::Tools::StartSceneLoader>(test.Engine().Scenes()).sceneName = "Menu";
    test.Step(2);
    EXPECT_EQ(built, (std::vector<std::string>{"Splash", "Menu"}));
    // Still present after "Menu" was built, so the second load did not replace the first scene.
    EXPECT_NE(test.Engine().Scenes().GetSceneByName("Splash"), nullptr);
}

TEST(SceneTools, WanderingMoverStaysWithinItsAmplitudeAndWandersApartBySeed) {
    Testing::TestEngine test;
    auto make = [&](const char* name, float seed) -> Platform::GameObject& {
        auto& object = test.Engine().Scenes().Persistent().CreateObject(name);
        // Placed before the mover is added, so that it wanders around this point and not the
        // origin.
        object.GetTransform().localPosition = {10.0f, 20.0f, 30.0f};
        auto& mover = object.AddComponent<Orvane::Tools::WanderingNoiseMover>(test.Engine().GetTime());
        mover.amplitude = {2.0f, 1.0f, 0.0f};
        mover.frequency = 1.0f;
        mover.seed = seed;
        return object;
    };
    auto& a = make("A", 0.0f);
    auto& b = make("B", 5.0f);
    glm::vec3 farthest{0.0f};
    float apart = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        test.Step();
        auto offset = a.GetTransform().localPosition - glm::vec3(10.0f, 20.0f, 30.0f);
        // The margin covers float rounding from adding the offset to the start position and
        // subtracting it again. The z axis has zero amplitude and must not move at all, so it is
        // compared exactly.
        ASSERT_LE(std::abs(offset.x), 2.0f + 1e-4f);
        ASSERT_LE(std::abs(offset.y), 1.0f + 1e-4f);
        ASSERT_EQ(offset.z, 0.0f);
        farthest = glm::max(farthest, glm::abs(offset));
        // Both objects share start, amplitude and frequency, so any distance between them comes
        // from the seed.
        apart = std::max(apart, glm::distance(a.GetTransform().localPosition, b.GetTransform().localPosition));
    }
    // An object that never moved would pass the limits above, so each axis must also reach beyond
    // half its amplitude: 1 of 2 and 0.5 of 1.
    EXPECT_GT(farthest.x, 1.0f) << "it really wanders";
    EXPECT_GT(farthest.y, 0.5f);
    EXPECT_GT(apart, 0.5f);
}

}  // namespace
