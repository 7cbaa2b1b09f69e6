// Module discovery, filtering, verification, installation and start-up hooks.

#include <gtest/gtest.h>

#include "core/modules/app_root.h"
#include "support/harness.h"

namespace {

using namespace Corvid;
using Platform::LogLevel;
using Testing::FakeModule;

// Follows modules from their registration to the hooks that run at start-up. The registry keeps
// factories; the searcher builds modules from them, filters by build and platform and sorts by
// priority, and the verifier collects and prints their errors. The tests configure a FakeModule
// through its fields and compare names, results or log texts. The start-up tests go the whole way:
// they boot an application, add an AppRoot and step one frame, which fires StartApp. Hooks and the
// command after them write to one journal, so its order shows how far the start-up got.
std::vector<std::string> Names(const ModuleList& modules) {
    std::vector<std::string> out;
    for (auto& m : modules) out.push_back(m->Name());
    return out;
}

// Returns a factory and not a module. It copies its arguments, so it can be called again later and
// builds a new, equally configured instance each time. The defaults pass the filter in all the
// cases below.
AutoInstalledModules::Factory Module(std::string name, Priority priority = Priority::Simple,
                                     BuildType build = BuildType::Any, PlatformType platform = PlatformType::Any) {
    return [=] {
        auto m = std::make_unique<FakeModule>();
        m->name = name;
        m->priority = priority;
        m->build = build;
        m->platform = platform;
        return m;
    };
}

TEST(ModuleSearcher, FiltersByBuildAndPlatformBitsAndSortsStablyByPriority) {
    // Registered out of priority order on purpose, with the Simple modules spread out, so that
    // both the sorting and its stability show in the result.
    AutoInstalledModules registry;
    registry.Add(Module("Simple.A"))
        .Add(Module("Low.A", Priority::Low))
        .Add(Module("Debug.Only", Priority::Simple, BuildType::Debug))
        .Add(Module("Mobile.Only", Priority::Simple, BuildType::Any, PlatformType::Mobile))
        .Add(Module("Corvid.Core", Priority::Highest))
        .Add(Module("Simple.B"))
        .Add(Module("High.A", Priority::High));

    struct Case {
        BuildType build;
        PlatformType platform;
        std::vector<std::string> expected;
    };
    // Mobile covers both Android and iOS but not the editor, so Mobile.Only appears in the first
    // two cases only, and Debug.Only just in the debug one. Among equal priorities the
    // registration order stays: Simple.A, Mobile.Only, Simple.B.
    const Case cases[] = {
        {BuildType::Release, PlatformType::Android,
         {"Corvid.Core", "High.A", "Simple.A", "Mobile.Only", "Simple.B", "Low.A"}},
        {BuildType::Release, PlatformType::IOS, {"Corvid.Core", "High.A", "Simple.A", "Mobile.Only", "Simple.B", "Low.A"}},
        {BuildType::Release, PlatformType::Editor, {"Corvid.Core", "High.A", "Simple.A", "Simple.B", "Low.A"}},
        {BuildType::Debug, PlatformType::Editor, {"Corvid.Core", "High.A", "Simple.A", "Debug.Only", "Simple.B", "Low.A"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.build) * 10 + static_cast<int>(c.platform));
        ModuleSearcher searcher(registry, {c.build, c.platform});
        EXPECT_EQ(Names(searcher.FindActiveModules()), c.expected);
        EXPECT_EQ(Names(searcher.FindActiveModulesInBuild()), c.expected);
    }
}

TEST(ModuleSearcher, GivesFreshInstancesEveryTime) {
    AutoInstalledModules registry;
    registry.Add(Module("A"));
    ModuleSearcher searcher(registry, {});
    // Both temporary lists live until the comparison is over, so the two modules exist at once and
    // equal addresses would really mean a shared instance.
    EXPECT_NE(searcher.FindAllModules()[0].get(), searcher.FindAllModules()[0].get());
}

// A template may name any module's type, so a module that this build leaves out still registers its own.
TEST(ModuleComponents, EveryListedModuleRegistersItsTypesWhateverTheBuild) {
    struct View final : Platform::Component {};
    // Builds a factory for a module that registers the same View type under a name of its own, so
    // each name in the registry points to one module.
    auto registering = [](std::string name, BuildType build, PlatformType platform) -> AutoInstalledModules::Factory {
        return [=] {
            auto m = std::make_unique<FakeModule>();
            m->build = build;
            m->platform = platform;
            m->components = [name](Platform::ComponentRegistry& registry) { registry.Register<View>(name); };
            return m;
        };
    };
    AutoInstalledModules modules;
    modules.Add(registering("Any.View", BuildType::Any, PlatformType::Any))
        .Add(Module("Registers.Nothing"))  // the default registers none and must not stop the rest
        .Add(registering("Debug.View", BuildType::Debug, PlatformType::Any))
        .Add(registering("Mobile.View", BuildType::Any, PlatformType::Mobile));
    Testing::TestEngine test;
    auto& engine = test.Engine();
    // Starts empty, so the names found below can only come from RegisterComponents.
    Platform::ComponentRegistry registry;
    modules.RegisterComponents(registry, {engine.Prefs(), engine.App(), engine.Scenes(), engine.GetTime(), Platform::AsyncClock(engine)});
    // Debug.View and Mobile.View have to be there although a search would drop their modules in
    // some builds: registration does not apply that filter.
    for (const char* type : {"Any.View", "Debug.View", "Mobile.View"}) EXPECT_TRUE(registry.Has(type)) << type;
}

TEST(ModuleVerification, FailedResultsJoinAndAnEmptyFailedListCountsAsVerified) {
    struct Case {
        const char* name;
        std::vector<ModuleVerificationResult> results;
        bool verified;
        std::vector<std::string> errors;
    };
    // HasErrors with an empty list is the edge case: it is built as a failure but holds no
    // message, so the module still counts as verified. In the joined case the NoErrors result in
    // the middle adds nothing and does not reset the failure.
    const Case cases[] = {
        {"default", {ModuleVerificationResult::NoErrors()}, true, {}},
        {"failed with an empty list", {ModuleVerificationResult::HasErrors({})}, true, {}},
        {"one error", {ModuleVerificationResult::HasError("no key")}, false, {"no key"}},
        {"joined in order",
         {ModuleVerificationResult::HasError("a"), ModuleVerificationResult::NoErrors(),
          ModuleVerificationResult::HasErrors({"b", "c"})},
         false,
         {"a", "b", "c"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModule module;
        module.errors = [&] { return c.results; };
        auto result = module.Verify();
        EXPECT_EQ(result.Verified, c.verified);
        // The list is present exactly when verification failed; a verified module has no list at
        // all, not an empty one.
        EXPECT_EQ(result.Errors.has_value(), !c.verified);
        if (result.Errors) {
            EXPECT_EQ(*result.Errors, c.errors);
        }
    }
}

// One bad module makes Verify return false for the whole set, but only that module is printed. Its
// messages follow the heading one to a line, within a single log entry.
TEST(ModuleVerification, PrintsEveryInvalidModuleInTheEngineLog) {
    Platform::LogCapture log;
    auto broken = std::make_shared<FakeModule>();
    broken->name = "Corvid.Saves";
    broken->errors = [] { return std::vector{ModuleVerificationResult::HasErrors({"no key", "no salt"})}; };
    auto fine = std::make_shared<FakeModule>();
    ModulesVerifier verifier({broken, fine});
    EXPECT_FALSE(verifier.Verify());
    verifier.PrintErrors(LogFormat::EngineLog);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"<color=red>Some modules weren't set up correctly, fix following errors:</color>",
                                        "<color=red>Module Corvid.Saves has errors:\nno key\nno salt</color>"}));
}

TEST(LogFormats, BuildServerEscapingAppliesItsReplacementsInOrder) {
    // A special character becomes a bar followed by itself or, for line breaks, by a letter:
    // newline gives "|n" and carriage return "|r". If the apostrophe were replaced before the bar,
    // "'|" would come out as "||'||".
    EXPECT_EQ(FormatExtensions::EscapeTeamCity("a|b'c\nd\re[f]"), "a||b|'c|nd|re|[f|]");
    // "|" goes first, so the bars added by later replacements are not doubled.
    EXPECT_EQ(FormatExtensions::EscapeTeamCity("'|"), "|'||");

    // Messages in this format go to standard output and not to the engine log, so stdout is
    // captured here.
    testing::internal::CaptureStdout();
    FormatExtensions::GetLogMethod(LogFormat::TeamCity)("it's [x]");
    FormatExtensions::GetErrorLogMethod(LogFormat::TeamCity)("bad|");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "##teamcity[message text='it|'s |[x|]']\n##teamcity[message text='bad||' status='ERROR']\n");

    // Both getters reject a value outside the enum as soon as they are asked, before there is a
    // message to log.
    EXPECT_THROW(FormatExtensions::GetLogMethod(static_cast<LogFormat>(7)), std::out_of_range);
    EXPECT_THROW(FormatExtensions::GetErrorLogMethod(static_cast<LogFormat>(-1)), std::out_of_range);
}

// A start-up hook that records its run and may fail.
struct Hook final : IModuleInitializer, Platform::InjectedByMethod<Hook> {
    std::vector<std::string>* journal;
    std::string name;
    bool fail;
    // Stays null until Inject runs, so Prepare can record whether injection came first.
    Platform::SignalBus* bus = nullptr;
    Hook(std::vector<std::string>* journal, std::string name, bool fail) : journal(journal), name(std::move(name)), fail(fail) {}
    void Inject(Platform::SignalBus& signalBus) { bus = &signalBus; }
    void Prepare() override {
        journal->push_back(name + (bus ? " injected" : " not injected"));
        // Thrown after the line is written, so a failing hook still leaves its trace in the
        // journal.
        if (fail) throw std::runtime_error(name + " hook failed");
    }
};

// Bound after StartModulesCommand, so its line appears only if the hooks are done and the sequence
// went on. Its journal is the string vector that the Flow module binds in Boot.
struct Marker final : Command {
    explicit Marker(std::vector<std::string>& journal) : journal(journal) {}
    Task<> Execute() override {
        journal.push_back("after hooks");
        return Task<>::Completed();
    }
    std::vector<std::string>& journal;
};

class StartUpTest : public ::testing::Test {
protected:
    // Returns a factory for a module with a start-up hook. Passing false for hasInstaller leaves
    // out the context installer, and install lets a test make the installation itself fail;
    // neither changes the hook. The arguments are copied, while the journal is reached through the
    // fixture.
    AutoInstalledModules::Factory HookModule(std::string name, bool fail = false, bool hasInstaller = true,
                                             std::function<void(AppContainer&)> install = {}) {
        return [=, this] {
            auto m = std::make_unique<FakeModule>();
            m->name = name;
            m->hasContextInstaller = hasInstaller;
            m->install = install;
            m->initializer = [=, this] { return std::make_shared<Hook>(&journal, name, fail); };
            return m;
        };
    }
    void Boot(AutoInstalledModules modules) {
        // Added after the test's own modules. It binds the journal and ties StartApp to the hooks
        // and then to Marker.
        modules.Add([this] {
            auto m = std::make_unique<FakeModule>();
            m->name = "Flow";
            m->install = [this](AppContainer& c) {
                c.Bind<std::vector<std::string>>().FromInstance(journal);
                c.BindSignalToCommand<StartApp>().To<StartModulesCommand>().To<Marker>();
            };
            return m;
        });
        app = std::make_unique<Testing::TestApp>(std::move(modules));
        app->Engine().Scenes().Persistent().CreateObject("AppRoot").AddComponent<AppRoot>();
        // The object is created by hand after the container was built, so its components have to
        // be injected explicitly before their first frame.
        Platform::InjectGameObject(app->Container(), *app->Engine().Scenes().Persistent().FindObject("AppRoot"));
        app->Step();  // AppRoot's first frame fires StartApp
    }

    // Declared first and so destroyed last: hooks and Marker keep pointers or references to it
    // while the application exists.
    std::vector<std::string> journal;
    Platform::LogCapture log;
    std::unique_ptr<Testing::TestApp> app;
};

// Each hook reports "injected", so injection comes before Prepare, and Marker's line comes after
// both. The log also shows the order used: the core module first, then the others as they were
// added.
TEST_F(StartUpTest, HooksRunInModuleOrderInjectedThenTheSequenceGoesOn) {
    AutoInstalledModules modules;
    modules.Add<CoreInstaller>().Add(HookModule("First")).Add(HookModule("Second"));
    Boot(std::move(modules));
    EXPECT_EQ(journal, (std::vector<std::string>{"First injected", "Second injected", "after hooks"}));
    EXPECT_TRUE(log.Contains("<color=green>Active modules ordered by priority: Corvid.Core, First, Second, Flow</color>"));
}

// Leaving out the installer is logged as an error of that module only. Its hook is a separate part
// and still runs, injected as usual.
TEST_F(StartUpTest, AnAbsentContextInstallerIsReportedAndItsHookStillRuns) {
    AutoInstalledModules modules;
    modules.Add<CoreInstaller>().Add(HookModule("Hollow", false, false));
    Boot(std::move(modules));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Error installing Hollow module. Exception details:\r\nContext installer in Hollow is null, not installing"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"Hollow injected", "after hooks"}));
}

// The exception is dealt with module by module: Fine is still installed, and even Broken gets its
// hook run.
TEST_F(StartUpTest, AModuleWhoseInstallationThrowsDoesNotStopTheOthers) {
    AutoInstalledModules modules;
    modules.Add<CoreInstaller>()
        .Add(HookModule("Broken", false, true, [](AppContainer&) { throw std::runtime_error("bad binding"); }))
        .Add(HookModule("Fine"));
    Boot(std::move(modules));
    EXPECT_TRUE(log.Contains("Error installing Broken module. Exception details:\r\nbad binding"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Broken injected", "Fine injected", "after hooks"}));
}

// Bad writes its line and then throws, so neither Later's hook nor Marker adds one.
TEST_F(StartUpTest, AFailingHookStopsStartAppAndTheLaterHooks) {
    AutoInstalledModules modules;
    modules.Add<CoreInstaller>().Add(HookModule("Bad", true)).Add(HookModule("Later"));
    Boot(std::move(modules));
    EXPECT_EQ(journal, (std::vector<std::string>{"Bad injected"}));
    auto errors = log.Texts(LogLevel::Error);
    // Three entries because the failure is reported twice: StartModulesCommand logs its own
    // message, and the exception then ends the sequence with the usual pair, the signal's name
    // followed by the text of the exception.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "<color=red>Error occured while starting game modules :( See the next error log for details</color>");
    EXPECT_EQ(errors[1], "Error occurred while processing command for signal: StartApp. See next log for more details");
    EXPECT_EQ(errors[2], "Bad hook failed");
}

}  // namespace
