// The fan-out: which platforms a tag reaches, what happens when there are none or one fails, and
// the test-device cut-off through the module's own wiring.

#include <gtest/gtest.h>

#include "analytics/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/harness.h"

namespace {

using namespace Corvid::Analytics;
using Platform::LogCapture;
using Platform::LogLevel;

// The defaulted comparison covers all three fields, so two journals are equal only if platform,
// event, kind of call and order agree.
struct Received {
    std::string platform;
    std::string event;
    bool withParameters;
    bool operator==(const Received&) const = default;
};

// Records what it receives under its first tag; may be told to throw.
class RecordingPlatform final : public IAnalyticsPlatform {
public:
    // The journal is held by reference and must outlive the platform. The tag list must not be
    // empty, because Receive takes its first entry as the platform's name.
    RecordingPlatform(std::vector<std::string> tags, std::vector<Received>& journal, bool fails = false)
        : tags(std::move(tags)), journal(journal), fails(fails) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    // A null pointer marks the call without parameters, so a call with an empty parameter list
    // would still be recorded as having them.
    void TrackGameEvent(const std::string& eventName) override { Receive(eventName, nullptr); }
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override {
        Receive(eventName, &parameters);
    }
    // Holds the parameters of the latest call that had some; a call without them leaves the old
    // ones in place.
    EventParameters lastParameters;

private:
    void Receive(const std::string& eventName, const EventParameters* parameters) {
        // Throwing before the push means a failing platform leaves no entry in the journal.
        if (fails) throw std::runtime_error("service unreachable");
        journal.push_back({tags.front(), eventName, parameters != nullptr});
        if (parameters) lastParameters = *parameters;
    }
    std::vector<std::string> tags;
    std::vector<Received>& journal;
    bool fails;
};

// The five platforms' tags, in the program's binding order.
struct FivePlatforms {
    // Shared by the five platforms, so it also shows the order in which they were reached. It is
    // declared first because they take a reference to it, and a copy of this struct would still
    // write to the original's journal.
    std::vector<Received> journal;
    RecordingPlatform appMetrica{{"appmetrica", "am"}, journal};
    RecordingPlatform appsFlyer{{"af", "appsflyer"}, journal};
    RecordingPlatform facebook{{"Facebook", "fb"}, journal};
    RecordingPlatform firebase{{"firebase", "fr"}, journal};
    RecordingPlatform debugLog{{"DebugLog", "dl"}, journal};
    // The pointers lead into this object, so it has to outlive any Analytics built from them.
    std::vector<IAnalyticsPlatform*> All() { return {&appMetrica, &appsFlyer, &facebook, &firebase, &debugLog}; }
    std::vector<IAnalyticsPlatform*> Shipped() { return {&appMetrica, &appsFlyer, &facebook, &firebase}; }
};

// Keeps order and repeats, so a platform reached twice for one event shows up as a difference.
std::vector<std::string> Names(const std::vector<Received>& journal) {
    std::vector<std::string> out;
    for (auto& r : journal) out.push_back(r.platform);
    return out;
}

// An empty tag selects the overloads without a tag. The expected platforms are named by their
// first tag whatever tag was sent: "appsflyer" is expected to reach "af".
struct TagCase {
    const char* name;
    const char* tag;
    bool withDebugLog;
    std::vector<std::string> reached;
};

class FanOutByTag : public testing::TestWithParam<TagCase> {};

// With the tag "fr" and the debug log present, the journal holds firebase and DebugLog for
// "plain", then the same two for "with". Splitting it by event gives two lists that must both
// equal the expected one.
TEST_P(FanOutByTag, ReachesThePlatformsCarryingTheTagAndTheDevelopmentLog) {
    const auto& c = GetParam();
    FivePlatforms p;
    Platform::Application application;
    TestLabDetector testLab(application);
    Analytics analytics(c.withDebugLog ? p.All() : p.Shipped(), testLab);
    analytics.Initialize();

    // Every overload addresses the same platforms; with parameters they arrive as sent.
    if (*c.tag == '\0') {
        analytics.TrackGameEvent("plain");
        analytics.TrackGameEvent("with", {{"level", 3}});
    } else {
        analytics.TrackGameEventWithTag(c.tag, "plain");
        analytics.TrackGameEventWithTag(c.tag, "with", {{"level", 3}});
    }
    std::vector<std::string> expected;
    for (auto& name : c.reached) expected.push_back(name);
    std::vector<Received> plain, with;
    // The condition picks one of the two vectors itself, not a copy, so the entry lands in the
    // right list.
    for (auto& r : p.journal) (r.event == "plain" ? plain : with).push_back(r);
    EXPECT_EQ(Names(plain), expected);
    EXPECT_EQ(Names(with), expected);
    for (auto& r : plain) EXPECT_FALSE(r.withParameters) << r.platform;
    for (auto& r : with) EXPECT_TRUE(r.withParameters) << r.platform;
}

// DebugLog is reached by every tag, even the unknown "nobody", but its own tag "dl" must not reach
// it twice. Without it an unknown tag reaches nobody. The case names become part of the test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FanOutByTag,
    testing::Values(
        TagCase{"Untagged", "", true, {"appmetrica", "af", "Facebook", "firebase", "DebugLog"}},
        TagCase{"UntaggedRelease", "", false, {"appmetrica", "af", "Facebook", "firebase"}},
        TagCase{"Firebase", "firebase", true, {"firebase", "DebugLog"}},
        TagCase{"FirebaseRelease", "firebase", false, {"firebase"}},
        TagCase{"FirebaseShortTag", "fr", true, {"firebase", "DebugLog"}},
        TagCase{"AppMetricaShortTag", "am", true, {"appmetrica", "DebugLog"}},
        TagCase{"AppsFlyerLongTag", "appsflyer", false, {"af"}},
        TagCase{"FacebookCapitalised", "Facebook", false, {"Facebook"}},
        TagCase{"TagsAreCaseSensitive", "facebook", true, {"DebugLog"}},
        TagCase{"UnknownTagOnlyTheDevelopmentLog", "nobody", true, {"DebugLog"}},
        TagCase{"UnknownTagRelease", "nobody", false, {}},
        TagCase{"DevelopmentLogOwnTag", "dl", true, {"DebugLog"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Analytics, WithNoPlatformEveryEventOnlyWarns) {
    Platform::Application application;
    TestLabDetector testLab(application);
    Analytics analytics({}, testLab);
    analytics.Initialize();
    // The capture starts after Initialize, so the counts below cover the four tracking calls
    // alone. The total of four entries rules out further messages at other levels.
    LogCapture log;
    analytics.TrackGameEvent("a");
    analytics.TrackGameEvent("b", {{"x", 1}});
    analytics.TrackGameEventWithTag("firebase", "c");
    analytics.TrackGameEventWithTag("firebase", "d", {{"x", 1}});
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>(4, "No analytics platforms connected"));
    EXPECT_EQ(log.Entries().size(), 4u);
}

TEST(Analytics, AFailingPlatformIsLoggedAndTheNextStillReceives) {
    std::vector<Received> journal;
    // The broken platform goes first: the working one can receive the event only if the loop
    // carries on after the exception.
    RecordingPlatform broken({"firebase"}, journal, true);
    RecordingPlatform working({"appmetrica"}, journal);
    Platform::Application application;
    TestLabDetector testLab(application);
    Analytics analytics({&broken, &working}, testLab);
    analytics.Initialize();
    LogCapture log;
    analytics.TrackGameEvent("level_start", {{"level_number", 1}});
    EXPECT_EQ(journal, (std::vector<Received>{{"appmetrica", "level_start", true}}));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("service unreachable"));
}

// Initialize isn't called here, so delivery to the platforms given to the constructor must work
// without it.
TEST(Analytics, ParametersArriveUnchangedAndInOrder) {
    FivePlatforms p;
    Platform::Application application;
    TestLabDetector testLab(application);
    Analytics analytics(p.All(), testLab);
    analytics.TrackGameEventWithTag("firebase", "LevelEnded",
                                    {{"level", 2}, {"result", "win"}, {"playTime", 1.5f}, {"won", true}});
    const auto& got = p.firebase.lastParameters;
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, "level");
    // std::get throws when the variant holds another type, so this checks the stored type as well
    // as the value. The float can be compared exactly because 1.5 has an exact binary form.
    EXPECT_EQ(std::get<std::int32_t>(got[0].second), 2);
    // A quoted text stays a text: the value type must not take it for a boolean.
    EXPECT_EQ(std::get<std::string>(got[1].second), "win");
    EXPECT_EQ(std::get<float>(got[2].second), 1.5f);
    EXPECT_EQ(std::get<bool>(got[3].second), true);
}

// ---- the test-device cut-off, wired by the module ------------------------------------------------

struct TestLabCase {
    const char* name;
    std::optional<std::string> setting;
    bool cutOff;
};

class TestDeviceCutOff : public testing::TestWithParam<TestLabCase> {};

TEST_P(TestDeviceCutOff, ATestDeviceSendsNothingEver) {
    const auto& c = GetParam();
    Testing::TestEngine test;
    auto& application = test.Engine().App();
    // The setting is in place before the installer runs, so the wiring below can't see an earlier
    // state. Without a value the map is left untouched.
    if (c.setting) application.androidSystemSettings["firebase.test.lab"] = *c.setting;
    std::vector<Received> journal;
    Corvid::AppContainer container;
    container.Bind<Platform::Application>().FromInstance(application);
    AnalyticsInstaller installer;
    // The installer gets its container first, since InstallBindings has no argument through which
    // to receive one.
    installer.SetContainer(container);
    LogCapture log;
    installer.InstallBindings();
    // Bound after the core module, as the platform modules are.
    container.Bind<IAnalyticsPlatform, RecordingPlatform>().FromInstance(
        std::make_shared<RecordingPlatform>(std::vector<std::string>{"firebase"}, journal));
    container.Start();

    // For a missing setting the text looked for ends right after the equals sign and its space.
    EXPECT_TRUE(log.Contains("Running in test lab = " + c.setting.value_or("")));
    auto& analytics = container.Resolve<IAnalytics>();
    analytics.TrackGameEvent("level_start");
    analytics.TrackGameEventWithTag("firebase", "LevelStarted", {{"level", 1}});
    // A cut-off device behaves as if no platform were bound: the two calls give two warnings, and
    // the platform bound above receives nothing.
    if (c.cutOff) {
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>(2, "No analytics platforms connected"));
    } else {
        EXPECT_EQ(journal.size(), 2u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

// Only the exact text "true" cuts a device off; "TRUE", "false" and a missing setting leave events
// flowing.
INSTANTIATE_TEST_SUITE_P(Cases, TestDeviceCutOff,
                         testing::Values(TestLabCase{"TestDevice", "true", true},
                                         TestLabCase{"OrdinaryDevice", "false", false},
                                         TestLabCase{"NoSuchSetting", std::nullopt, false},
                                         TestLabCase{"OnlyTheExactWordCounts", "TRUE", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which platforms each build gets -------------------------------------------------------------

Corvid::AutoInstalledModules AnalyticsModules() {
    // The order of this list is part of the test: the platforms are expected in the order their
    // modules are added.
    return Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add<AnalyticsInstaller>()
        .Add<AppMetricaAnalyticsInstaller>()
        .Add<AppsFlyerAnalyticsInstaller>()
        .Add<AnalyticsFacebookPlatformInstaller>()
        .Add<FirebaseAnalyticsInstaller>()
        .Add<DebugLogAnalyticsInstaller>();
}

std::vector<std::string> FirstTags(Testing::TestApp& app) {
    std::vector<std::string> out;
    // Platforms() is reached through the concrete class. The cast to a reference throws if the
    // container gives another implementation, so a wrong binding fails the test instead of
    // yielding a null pointer.
    auto& analytics = dynamic_cast<Analytics&>(app.Container().Resolve<IAnalytics>());
    for (auto* platform : analytics.Platforms()) out.push_back(platform->Tags().front());
    return out;
}

TEST(AnalyticsModules, EachBuildGetsItsPlatformsInModuleOrder) {
    using Corvid::BuildType;
    using Corvid::PlatformType;
    struct Case {
        BuildType build;
        PlatformType platform;
        std::vector<std::string> tags;
    };
    // Android and iOS get the four services, the editor none of them, and a debug build adds
    // DebugLog at the end. A release build in the editor is therefore left with no platform at
    // all.
    const Case cases[] = {
        {BuildType::Release, PlatformType::Android, {"appmetrica", "af", "Facebook", "firebase"}},
        {BuildType::Release, PlatformType::IOS, {"appmetrica", "af", "Facebook", "firebase"}},
        {BuildType::Debug, PlatformType::Android, {"appmetrica", "af", "Facebook", "firebase", "DebugLog"}},
        {BuildType::Debug, PlatformType::Editor, {"DebugLog"}},
        {BuildType::Release, PlatformType::Editor, {}},
    };
    for (auto& c : cases) {
        // The casts are there because scoped enums have no stream output of their own.
        SCOPED_TRACE(testing::Message() << "build " << static_cast<int>(c.build) << " platform " << static_cast<int>(c.platform));
        // The capture must exist before the app, because the messages ruled out below would be
        // logged while the app is being set up.
        LogCapture log;
        Testing::TestApp app(AnalyticsModules(), {c.build, c.platform});
        EXPECT_EQ(FirstTags(app), c.tags);
        // The shipped settings satisfy every module's own check.
        EXPECT_FALSE(log.Contains("Some modules weren't set up correctly")) << testing::PrintToString(log.Texts(LogLevel::Error));
        EXPECT_FALSE(log.Contains("Error installing"));
    }
}

}  // namespace
