// Application event relays and the small scene components.

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace {

using Platform::LogCapture;

TEST(ApplicationEvents, TrackerRelaysPauseFocusAndQuitWithTheirLogLines) {
    Testing::TestEngine test;
    auto& tracker = test.Engine().Scenes().Persistent().CreateObject("Events").AddComponent<Corvid::Utils::ApplicationEventsTracker>();
    std::vector<std::string> seen;
    auto a = tracker.ApplicationPause.Subscribe([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    auto b = tracker.ApplicationFocus.Subscribe([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto c = tracker.ApplicationQuitting.Subscribe([&] { seen.push_back("quit"); });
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
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::CoreInstaller>().Add<Corvid::UtilsInstaller>());
    auto& tracker = app.Container().Resolve<Corvid::Utils::ApplicationEventsTracker>();
    int pauses = 0;
    auto connection = tracker.ApplicationPause.Subscribe([&](bool) { ++pauses; });
    app.Engine().App().SetPaused(true);
    EXPECT_EQ(pauses, 1);
}

struct SwitcherFixture : ::testing::Test {
    Testing::TestEngine test;
    Platform::Scene& scene = test.Engine().Scenes().Persistent();
    Platform::GameObject& a = scene.CreateObject("A");
    Platform::GameObject& b = scene.CreateObject("B");
    Platform::GameObject& host = scene.CreateObject("Switch");
    Platform::PreferenceStore& prefs = test.Engine().Prefs();

    Orvane::Tools::EnableSwitcher& Make(std::vector<Platform::GameObject*> list, bool onlyInDebug = false) {
        host.AddComponent<Platform::Button>();
        auto& s = host.AddComponent<Orvane::Tools::EnableSwitcher>();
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
    prefs.SetString("local:SwitcherCheats", "False");
    auto& s = Make({&a, &b});
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    host.GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(prefs.GetString("local:SwitcherCheats"), "True");
    a.SetActive(false);
    s.Toggle();  // follows the first listed object
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(SwitcherFixture, FirstStartDefaultsToShownAndRecordsIt) {
    Make({&a});
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_EQ(prefs.GetString("local:SwitcherCheats"), "True");
}

TEST_F(SwitcherFixture, DebugOnlySwitchHidesItsObjectsAndItself) {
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
    auto& indicator = label.AddComponent<Orvane::Tools::VersionIndicator>();
    (void)indicator;
    EXPECT_EQ(text.text, "v1.2.3");

    LogCapture log;
    test.Engine().Scenes().Persistent().CreateObject("Logger").AddComponent<Orvane::Tools::LoggerDisabler>();
    EXPECT_FALSE(Platform::Log::IsEnabled());
    Platform::Log::Info("hidden line");
    Platform::Log::SetEnabled(true);
    EXPECT_TRUE(log.Contains("All debug logs will be disabled after this line in release build."));
    EXPECT_FALSE(log.Contains("hidden line"));
}

}  // namespace
