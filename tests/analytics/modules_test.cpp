// The platform modules' own checks against the settings they find, and their start-ups: the
// app-open event, the attribution service's first start, the social service's user announcement.

#include <gtest/gtest.h>

#include <fstream>

#include "analytics/analytics.h"
#include "journal_reader.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "support/harness.h"

namespace {

using namespace Corvid::Analytics;
using AnalyticsTest::Events;
using Corvid::ModuleVerificationResult;
using Platform::LogCapture;
using Platform::LogLevel;

// A resources folder holding only the files a case names.
class ResourcesWith {
public:
    // The files are written in the body, after the Resources object has been built over the still
    // empty folder. The cases that expect a file to be found therefore rely on Resources looking
    // it up when asked, not when constructed.
    explicit ResourcesWith(const std::map<std::string, std::string>& files) : resources(folder.Path()) {
        for (auto& [path, text] : files) {
            auto file = folder.Path() / path;
            // A key such as "Settings/AppsFlyerSettings.json" has a folder in it, and an output
            // stream does not create folders, so the parent is made first.
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, so it closes at the end of this statement and the text is
            // on disk before a module looks for it.
            std::ofstream(file) << text;
        }
    }
    Platform::Resources& Get() { return resources; }

private:
    // Declared before the resources because members are built in declaration order: the
    // initialiser of the resources uses this folder's path. It is also destroyed last.
    Testing::TempDir folder;
    Platform::Resources resources;
};

// Runs one installer's check against a fresh container that binds Resources alone, so the check
// has to reach its verdict from the settings files. The container is set before Verify is called,
// and it lives for this call only, so the result is returned by value.
ModuleVerificationResult Verify(Corvid::ModuleInstaller& installer, Platform::Resources& resources) {
    Corvid::AppContainer container;
    container.Bind<Platform::Resources>().FromInstance(resources);
    installer.SetContainer(container);
    return installer.Verify();
}

struct CheckCase {
    const char* name;
    // A factory rather than an installer: the test parameters must be copyable, which a unique_ptr
    // is not, and each case gets an installer without state from another.
    std::function<std::unique_ptr<Corvid::ModuleInstaller>()> installer;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;  // empty: verified
};

class ModuleChecks : public testing::TestWithParam<CheckCase> {};

// The verdict and the list are checked separately. A case is expected to be verified exactly when
// its error list is empty, and the texts are compared in order, so swapping the two AppsFlyer
// errors would fail.
TEST_P(ModuleChecks, ReportTheMissingSetUpInOrder) {
    const auto& c = GetParam();
    ResourcesWith resources(c.files);
    auto installer = c.installer();
    auto result = Verify(*installer, resources.Get());
    EXPECT_EQ(result.Verified, c.errors.empty());
    // Errors is optional. An absent list is turned into an empty one, so a verified result passes
    // whether it carries no list or an empty list.
    EXPECT_EQ(result.Errors.value_or(std::vector<std::string>{}), c.errors);
}

// Gives a case its factory for the installer class T. The lambda's unique_ptr<T> is converted to a
// pointer to the base class by the std::function that wraps it.
template <class T>
std::function<std::unique_ptr<Corvid::ModuleInstaller>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// For AppsFlyer and AppMetrica an absent file gives one error, while a file without a usable key
// gives two: the general one, then the one naming the key. The lambda at the end makes the case
// name part of the test name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleChecks,
    testing::Values(
        CheckCase{"AppsFlyerWithoutSettings", Make<AppsFlyerAnalyticsInstaller>(), {},
                  {"AppsFlyer settings is missing. Appsflyer will not work properly"}},
        CheckCase{"AppsFlyerWithoutKey", Make<AppsFlyerAnalyticsInstaller>(),
                  {{"Settings/AppsFlyerSettings.json", R"({"IosAppId": "1"})"}},
                  {"AppsFlyer configuration parameters is missing. Appsflyer will not work properly",
                   "AppsFlyer developer key is missing"}},
        CheckCase{"AppsFlyerSetUp", Make<AppsFlyerAnalyticsInstaller>(),
                  {{"Settings/AppsFlyerSettings.json", R"({"AppsFlyerDeveloperKey": "k"})"}}, {}},
        CheckCase{"AppMetricaWithoutSettings", Make<AppMetricaAnalyticsInstaller>(), {},
                  {"AppMetrica settings is missing. AppMetrica will not work properly"}},
        CheckCase{"AppMetricaWithoutKey", Make<AppMetricaAnalyticsInstaller>(),
                  {{"Settings/AppMetricaSettings.json", R"({"ApiKey": ""})"}},
                  {"AppMetrica configuration parameters is missing. AppMetrica will not work properly",
                   "AppMetrica api key is missing"}},
        CheckCase{"AppMetricaSetUp", Make<AppMetricaAnalyticsInstaller>(),
                  {{"Settings/AppMetricaSettings.json", R"({"ApiKey": "k"})"}}, {}},
        CheckCase{"FirebaseWithoutConfiguration", Make<FirebaseAnalyticsInstaller>(), {},
                  {"Firebase configuration file is missing. Firebase will not work properly"}},
        CheckCase{"FirebaseSetUp", Make<FirebaseAnalyticsInstaller>(), {{"google-services.json", "{}"}}, {}},
        // The social service only warns: it is never an error.
        CheckCase{"FacebookWithoutAppId", Make<AnalyticsFacebookPlatformInstaller>(), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A warning leaves the module verified, so both outcomes are asserted for each row. The id has to
// be a number: "12ab" is warned about just like an empty or absent one, and "1234" passes
// silently.
TEST(FacebookModuleCheck, WarnsOnlyWhenTheAppIdIsMissingOrInvalid) {
    for (auto [settings, warns] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {R"({"AppId": ""})", true}, {R"({"AppId": "12ab"})", true}, {R"({"AppId": "1234"})", false}}) {
        SCOPED_TRACE(settings);
        std::map<std::string, std::string> files;
        // An empty text in the table means that no file is written, which keeps absent settings
        // apart from a file whose id is empty.
        if (!settings.empty()) files["Settings/FacebookSettings.json"] = settings;
        ResourcesWith resources(files);
        AnalyticsFacebookPlatformInstaller installer;
        // The capture starts before the check runs, since the warning is logged during Verify.
        LogCapture log;
        EXPECT_TRUE(Verify(installer, resources.Get()).Verified);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  warns ? std::vector<std::string>{"Facebook app id is missing. Facebook will not work properly"}
                        : std::vector<std::string>{});
    }
}

// ---- start-ups -----------------------------------------------------------------------------------

// The parts the start-ups take, over one data folder; runs a module's start-up the way the start
// sequence does (inject, then prepare).
struct StartUp {
    // The engine runs on the default resources while the container hands the modules the case's
    // own. All three services write under the engine's data path. Passing the same dataPath to two
    // StartUps lets the second find what the first recorded, as after a restart of the app.
    explicit StartUp(const std::map<std::string, std::string>& files, std::optional<std::filesystem::path> dataPath = {})
        : test(Platform::Resources::DefaultRoot(), dataPath), resources(files) {
        const auto& data = test.DataPath();
        firebase = std::make_shared<Platform::FirebaseAnalyticsService>(data);
        appsFlyer = std::make_shared<Platform::AppsFlyerService>(data);
        facebook = std::make_shared<Platform::FacebookService>(data);
        container.Bind<Platform::Resources>().FromInstance(resources.Get());
        container.Bind<Platform::SceneManager>().FromInstance(test.Engine().Scenes());
        container.Bind<Platform::SignalBus>().FromInstance(bus);
        container.Bind<Corvid::AppEnvironment>().FromInstance(environment);
        container.Bind<Platform::FirebaseAnalyticsService>().FromInstance(firebase);
        container.Bind<Platform::AppsFlyerService>().FromInstance(appsFlyer);
        container.Bind<Platform::FacebookService>().FromInstance(facebook);
    }
    // The order matters: the container must be set before the installer adds its bindings to it,
    // and the initializer must have its services injected before Prepare uses them.
    void Run(Corvid::ModuleInstaller& installer) {
        installer.SetContainer(container);
        installer.InstallBindings();
        auto initializer = installer.ModuleInitializer();
        // A failed ASSERT leaves this function only, not the calling test, so the checks after Run
        // still execute.
        ASSERT_NE(initializer, nullptr);
        // Injection is optional: an initializer that does not implement IInjectable is prepared as
        // it is.
        if (auto* injectable = dynamic_cast<Platform::IInjectable*>(initializer.get())) injectable->InjectFrom(container);
        initializer->Prepare();
    }

    // The order of these members is part of the set-up. The engine comes first because the
    // services need its data path, and the resources, bus and environment come before the
    // container, so they outlive it.
    Testing::TestEngine test;
    ResourcesWith resources;
    Platform::SignalBus bus;
    Corvid::AppEnvironment environment;
    Corvid::AppContainer container;
    std::shared_ptr<Platform::FirebaseAnalyticsService> firebase;
    std::shared_ptr<Platform::AppsFlyerService> appsFlyer;
    std::shared_ptr<Platform::FacebookService> facebook;
};

// The build flag must be recorded before app_open, so that the opening event is already covered by
// the property. The flag is written as the text "True" or "False", not as a JSON boolean.
TEST(FirebaseStartUp, SaysWhetherTheBuildIsForDevelopmentThenOpensTheApp) {
    for (auto [build, flag] : {std::pair{Corvid::BuildType::Debug, "True"}, std::pair{Corvid::BuildType::Release, "False"}}) {
        StartUp s({});
        // The build is set after the container was filled. The two rows expect different flags, so
        // they hold only if the module reads this very object during the start-up.
        s.environment.build = build;
        FirebaseAnalyticsInstaller installer;
        s.Run(installer);
        EXPECT_EQ(Events(s.firebase->Journal().FilePath()),
                  (std::vector<std::string>{std::string(R"(set_user_property {"build_is_debug":")") + flag + "\"}",
                                            "app_open {}"}));
    }
}

// Shared by both launches of the next test, which also searches the logs and recorded files for
// the key text given here.
const std::map<std::string, std::string> AppsFlyerSetUp{
    {"Settings/AppsFlyerSettings.json", R"({"IsDebugLog": true, "AppsFlyerDeveloperKey": "dev-key-secret", "IosAppId": "42"})"}};

// Plays two launches over one data folder. The inner block ends the first launch and destroys its
// services before the second begins, and what carries over is what was written to the folder.
TEST(AppsFlyerStartUp, StartsWithTheCallbacksOnAPersistentObjectAndAttributesTheFirstLaunchOnce) {
    Testing::TempDir data;
    {
        StartUp s(AppsFlyerSetUp, data.Path());
        LogCapture log;
        AppsFlyerAnalyticsInstaller installer;
        s.Run(installer);
        // The callbacks component is looked up through the object's name in the persistent scene.
        // The pointer is asserted first because the next line dereferences it.
        auto* object = s.test.Engine().Scenes().Persistent().FindObject("AppsFlyerObject");
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetComponent<AppsFlyerTrackerCallbacks>(), nullptr);
        EXPECT_TRUE(s.appsFlyer->IsStarted());
        EXPECT_TRUE(s.appsFlyer->IsDebug());
        EXPECT_TRUE(log.Contains("AppsFlyerTrackerCallbacks on Start"));
        EXPECT_TRUE(log.Contains("didReceiveConversionData"));
        // The attribution result is read from the Firebase journal, not from the attribution
        // service's own. Only the first event is compared, so later ones may be added without
        // breaking this check.
        auto events = Events(s.firebase->Journal().FilePath());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(),
                  R"(af_first_open {"campaign":"","source":"","status":"Organic","cost_cents_usd":0.0,"orig_cost":0.0})");
        // The developer key is the service's secret: in no log line and no recorded file.
        for (auto& line : log.Entries()) EXPECT_EQ(line.text.find("dev-key-secret"), std::string::npos) << line.text;
        // This covers the files directly in the data folder and does not descend into subfolders.
        for (auto& entry : std::filesystem::directory_iterator(data.Path())) {
            std::ifstream in(entry.path());
            // Reading through stream buffer iterators keeps whitespace and takes the whole file in
            // one text.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("dev-key-secret"), std::string::npos) << entry.path();
        }
    }
    StartUp again(AppsFlyerSetUp, data.Path());
    // The journal still holds the first launch's lines, so they are counted before the start-up
    // and cut off afterwards. With 3 lines before and 5 after, the last 2 are examined.
    const auto before = Events(again.firebase->Journal().FilePath()).size();
    AppsFlyerAnalyticsInstaller installer;
    again.Run(installer);
    auto events = Events(again.firebase->Journal().FilePath());
    events.erase(events.begin(), events.begin() + static_cast<long>(before));
    // The second launch must record something, otherwise the loop below would pass without
    // checking a single event.
    ASSERT_FALSE(events.empty());
    // Searching backwards from position 0 can match at the start alone, so this tests whether the
    // line begins with the event name.
    for (auto& e : events) EXPECT_EQ(e.rfind("af_first_open", 0), std::string::npos) << e;
}

// Settings that are absent and settings that lack the key must end the same way: no callbacks
// object, no started service, no event. Run still demands an initializer, so the module has to
// skip its work inside Prepare rather than return none.
TEST(AppsFlyerStartUp, DoesNothingWithoutADeveloperKey) {
    for (auto files : {std::map<std::string, std::string>{},
                       std::map<std::string, std::string>{{"Settings/AppsFlyerSettings.json", R"({"IosAppId": "42"})"}}}) {
        StartUp s(files);
        AppsFlyerAnalyticsInstaller installer;
        s.Run(installer);
        EXPECT_EQ(s.test.Engine().Scenes().Persistent().FindObject("AppsFlyerObject"), nullptr);
        EXPECT_FALSE(s.appsFlyer->IsStarted());
        EXPECT_TRUE(Events(s.firebase->Journal().FilePath()).empty());
    }
}

// Each row varies what the module finds on start: the settings, a service someone has already
// initialised, and a signed-in user. An invalid app id stops the announcement even when a user is
// signed in.
TEST(FacebookStartUp, ActivatesTheAppAndAnnouncesTheSignedInUser) {
    struct Case {
        const char* name;
        const char* settings;
        bool alreadyInitialized;
        bool signedIn;
        bool initialized;
        std::vector<std::string> announced;
    };
    const Case cases[] = {
        {"SignedIn", R"({"AppId": "1234"})", false, true, true, {"user-7"}},
        {"NotSignedIn", R"({"AppId": "1234"})", false, false, true, {}},
        {"AlreadyInitialised", R"({"AppId": "1234"})", true, true, true, {"user-7"}},
        {"InvalidAppId", R"({"AppId": "none"})", false, true, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUp s(std::map<std::string, std::string>{{"Settings/FacebookSettings.json", c.settings}});
        // Stands for other code having initialised the service first. The user must be announced
        // on this path too, although the module has nothing left to initialise.
        if (c.alreadyInitialized) s.facebook->Init("1234", nullptr);
        if (c.signedIn) s.facebook->SetAccessToken(Platform::FacebookService::AccessToken{"user-7", "token-secret"});
        AnalyticsFacebookPlatformInstaller installer;
        // The signal is declared and subscribed to before Run because the announcement is made
        // during the start-up, when a later subscriber would have missed it.
        s.bus.DeclareSignal<FacebookIdReceived>();
        std::vector<std::string> announced;
        auto connection = s.bus.Subscribe<FacebookIdReceived>([&](const FacebookIdReceived& signal) { announced.push_back(signal.userId); });
        LogCapture log;
        s.Run(installer);
        EXPECT_EQ(s.facebook->IsInitialized(), c.initialized);
        EXPECT_EQ(announced, c.announced);
        EXPECT_FALSE(log.Contains("token-secret"));
        // Activation is asserted only where the module itself did the initialising. The row with
        // an already initialised service makes no claim about it.
        if (c.initialized && !c.alreadyInitialized) {
            EXPECT_TRUE(s.facebook->IsActivated());
        }
    }
}

}  // namespace
