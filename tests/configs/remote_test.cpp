// The remote source for real: a loopback HTTP server inside the test (fast, slow past the limit,
// broken), a parameter file, and the whole configs module started as the program starts it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "configs/config_sources.h"
#include "fakes.h"
#include "platform/async/next_frame_helper.h"
#include "support/harness.h"
#include "support/loopback_server.h"
#include "support/self_signed.h"

namespace RemoteTest {

struct Tuning {
    int Speed = 7;
    std::string Name = "default";
};
CORVID_CONFIG_JSON(Tuning, Speed, Name)

struct GameTuning {
    RemoteTest::Tuning Tuning;
    std::vector<int> Levels;
    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<GameTuning>& t) {
        t.Json("Tuning", &GameTuning::Tuning, {.key = "tuning"});
        t.Json("Levels", &GameTuning::Levels, {.key = "level_", .multi = true});
    }
};

}  // namespace RemoteTest

namespace {

using namespace ConfigsTesting;
using namespace std::chrono_literals;
using Platform::LogCapture;
using RemoteTest::GameTuning;

const char* ParameterDocumentText = R"({"parameters": {"tuning": "{\"Speed\": 11, \"Name\": \"remote\"}", "level_c": "[4]", "count": 3}})";

// "/fast" answers at once, "/slow" once the test releases it, "/broken" with 500, "/garbage" with text
// that is no parameter document.
void ConfigRoutes(httplib::Server& server, Testing::LoopbackServer& self) {
    server.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content(ParameterDocumentText, "application/json"); });
    server.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
        self.HoldUntilReleased();
        res.set_content(ParameterDocumentText, "application/json");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
}

// Real I/O ends on its own time: poll, with a generous cap so a broken build fails instead of hanging.
template <class Pred>
bool WaitUntil(Pred done, const std::function<void()>& step = [] {}) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        step();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(RemoteConfigClient, FetchesActivatesAndReportsFailuresWithCodes) {
    Testing::LoopbackServer server(ConfigRoutes);
    Platform::RemoteConfigClient fast(server.Url("/fast"));
    auto fetch = fast.FetchAsync(1h);
    ASSERT_TRUE(WaitUntil([&] { return fetch.IsDone(); }));
    fetch.Get();
    EXPECT_TRUE(fast.GetKeysByPrefix("").empty());  // nothing active before activation
    EXPECT_TRUE(fast.ActivateAsync().Get());
    EXPECT_EQ(fast.GetKeysByPrefix(""), (std::vector<std::string>{"tuning", "level_c", "count"}));
    EXPECT_EQ(fast.GetKeysByPrefix("level_"), std::vector<std::string>{"level_c"});
    EXPECT_EQ(fast.GetValue("count"), "3");  // a non-text value keeps its JSON text
    EXPECT_TRUE(fast.FetchAsync(1h).IsDone());  // within the cache expiration: no new request

    struct Case {
        std::string source;
        int code;
    };
    Testing::TempDir files;
    const Case failures[] = {
        {server.Url("/broken"), 500},
        {server.Url("/garbage"), Platform::RemoteConfigError::MalformedDocument},
        {(files.Path() / "missing.json").string(), Platform::RemoteConfigError::FileUnreadable},
        {"http://127.0.0.1:1/closed", static_cast<int>(httplib::Error::Connection)},
    };
    for (auto& c : failures) {
        SCOPED_TRACE(c.source);
        Platform::RemoteConfigClient client(c.source);
        auto failing = client.FetchAsync(1h);
        ASSERT_TRUE(WaitUntil([&] { return failing.IsDone(); }));
        try {
            failing.Get();
            ADD_FAILURE() << "expected a failed fetch";
        } catch (const Platform::RemoteConfigError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << e.what();
        }
    }

    auto file = files.Path() / "remote.json";
    std::ofstream(file) << ParameterDocumentText;
    Platform::RemoteConfigClient fromFile(file.string());
    auto read = fromFile.FetchAsync(1h);
    ASSERT_TRUE(WaitUntil([&] { return read.IsDone(); }));
    read.Get();
    fromFile.ActivateAsync().Get();
    EXPECT_EQ(fromFile.GetValue("level_c"), "[4]");
}

TEST(RemoteConfigClient, StopsAHangingFetchWhenDestroyed) {
    Testing::LoopbackServer server(ConfigRoutes);
    auto client = std::make_unique<Platform::RemoteConfigClient>(server.Url("/slow"));
    auto fetch = client->FetchAsync(1h);
    std::this_thread::sleep_for(20ms);
    client.reset();  // must not wait for the server to answer
    EXPECT_TRUE(fetch.IsDone());
    EXPECT_TRUE(fetch.IsFaulted());
}

TEST(RemoteSourceDescription, DropsTheQueryOfAnAddress) {
    EXPECT_EQ(Platform::DescribeRemoteConfigSource("https://example.test/p.json?key=secret"), "https://example.test/p.json?...");
    EXPECT_EQ(Platform::DescribeRemoteConfigSource("/tmp/p.json"), "/tmp/p.json");
}

// The configs module as the program installs it, over the test resources and a chosen remote source.
class ConfigsStartup : public ::testing::Test {
protected:
    void SetUp() override { setenv("SPLOTTER_RESOURCES", SPLOTTER_TEST_DATA_DIR "/configs/resources", 1); }
    void TearDown() override {
        app.reset();
        unsetenv("SPLOTTER_RESOURCES");
    }

    // Installs Core, a test module (the remote source and the two start-up steps), and Configs on the manual clock.
    void Boot(std::string remoteSource, const std::function<void(const std::filesystem::path&)>& beforeStart = {}) {
        Corvid::AutoInstalledModules modules;
        modules.Add<Corvid::CoreInstaller>();
        auto* clockPointer = &clock;
        modules.Add([remoteSource] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->name = "Test.ConfigsStartup";
            module->priority = Corvid::Priority::Highest;
            module->install = [remoteSource](Corvid::AppContainer& c) {
                c.Bind<RemoteConfigSource>().FromInstance(std::make_shared<RemoteConfigSource>(RemoteConfigSource{remoteSource}));
                c.BindSignalToCommand<Corvid::StartApp>().To<InitConfigsFetchingCommand>().To<ApplyFetchedConfigsCommand>();
            };
            return module;
        });
        modules.Add([clockPointer] {
            // The fixture's clock outlives the app.
            std::shared_ptr<IConfigWaitClock> clock(clockPointer, [](IConfigWaitClock*) {});
            return std::make_unique<ConfigsModuleInstaller>(AutoConfigurables().Add<GameTuning>(), std::nullopt, clock);
        });
        app = std::make_unique<Testing::TestApp>(modules);
        if (beforeStart) beforeStart(app->Test().DataPath());
        app->Bus().Fire(Corvid::StartApp{});
    }

    GameTuning& Record() { return app->Container().Resolve<GameTuning>(); }
    std::filesystem::path CacheFile() { return app->Test().DataPath() / "cache.dat"; }
    bool StepUntil(const std::function<bool()>& done) {
        return WaitUntil(done, [this] { app->Step(); });
    }
    std::string CachedValue(const std::string& key) {
        if (!std::filesystem::exists(CacheFile())) return "<absent>";
        std::ifstream in(CacheFile(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto& [k, entry] : DecodeCacheFile(bytes).configs)
            if (k == key) return entry.value;
        return "<absent>";
    }

    // A parameter document in a file, for the next Boot.
    std::string RemoteFile(const std::string& parameters) {
        auto file = files.Path() / ("remote" + std::to_string(++documents) + ".json");
        std::ofstream(file) << "{\"parameters\": " << parameters << "}";
        return file.string();
    }
    // A new launch on a data folder holding what the last launch left in "cache.dat".
    void Relaunch(const std::string& remoteSource, const std::function<void(const std::filesystem::path&)>& also = {}) {
        std::ifstream in(CacheFile(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        app.reset();
        log.Clear();
        Boot(remoteSource, [&](const std::filesystem::path& data) {
            if (!bytes.empty()) std::ofstream(data / "cache.dat", std::ios::binary) << bytes;
            if (also) also(data);
        });
        relaunched = !bytes.empty();
    }
    // Steps until the launch's configs are applied and "cache.dat" rewritten (the old one then is ".bak").
    bool StepUntilSaved() {
        return StepUntil([&] {
            return log.Contains("Setting Fetcher IsLoaded to True") && std::filesystem::exists(CacheFile()) &&
                   (!relaunched || Rewritten());
        });
    }
    // The writer names the old file ".bak" before it renames the new one over "cache.dat": until then
    // both names are the old file, and a temporary beside them holds the new bytes.
    bool Rewritten() {
        std::error_code ec;
        auto backup = std::filesystem::path(CacheFile()) += ".bak";
        if (!std::filesystem::exists(backup) || std::filesystem::equivalent(CacheFile(), backup, ec)) return false;
        for (auto& entry : std::filesystem::directory_iterator(CacheFile().parent_path()))
            if (entry.path().filename().string().starts_with("cache.dat.tmp.")) return false;
        return true;
    }

    ManualClock clock;
    LogCapture log;
    Testing::TempDir files;
    int documents = 0;
    bool relaunched = false;
    std::unique_ptr<Testing::TestApp> app;
};

// A value that fails to apply is never kept; a later good one always replaces it, and a kept good
// value outlives a failing one.
TEST_F(ConfigsStartup, OnlyValuesThatApplyAreKeptAcrossLaunches) {
    Boot(RemoteFile(R"({"tuning": "{\"Speed\": 50"})"));  // unbalanced
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Tuning.Speed, 2);
    EXPECT_TRUE(log.Contains("Exception while applying primary config values for key tuning"));
    EXPECT_EQ(CachedValue("tuning"), "<absent>");

    Relaunch(RemoteFile(R"({"tuning": "{\"Speed\": 50}"})"));
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Tuning.Speed, 50);
    EXPECT_EQ(CachedValue("tuning"), "{\"Speed\": 50}");

    // A failing value that the rules would prefer leaves the good one kept; offline, it is used.
    Relaunch(RemoteFile(R"({"tuning": "_meta:{\"priority\": 1}{\"Speed\": 60"})"));
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Tuning.Speed, 2);
    EXPECT_EQ(CachedValue("tuning"), "{\"Speed\": 50}");
    Relaunch("");
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Tuning.Speed, 50);
}

TEST_F(ConfigsStartup, MultiConfigPiecesAreKeptOnTheirOwnAndEmptyOnesAddNothing) {
    Boot(RemoteFile(R"({"level_c": "[4]", "level_d": "[]", "level_e": " [ ] "})"));
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Levels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(log.Contains("Exception while applying primary config values for key level_"));
    EXPECT_EQ(CachedValue("level_c"), "[4]");
    EXPECT_EQ(CachedValue("level_d"), "[]");
    for (auto* builtIn : {"level_a", "level_b", "level_"}) EXPECT_EQ(CachedValue(builtIn), "<absent>") << builtIn;

    // Offline, and with an older build's joined list in the cache: built-in pieces come from the
    // shipped texts, the delivered piece from the cache.
    Relaunch("", [](const std::filesystem::path& data) {
        std::ifstream in(data / "cache.dat", std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto save = DecodeCacheFile(bytes);
        save.configs.emplace_back("level_", Config{ConfigMeta{}, "[1,2,8]"});
        auto encoded = EncodeCacheFile(save);
        std::ofstream(data / "cache.dat", std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    });
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Levels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(CachedValue("level_"), "<absent>");
    EXPECT_EQ(CachedValue("level_c"), "[4]");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "a kept piece the source does not list is no error";
}

TEST_F(ConfigsStartup, ALateFetchIsUsedByTheNextLaunch) {
    Testing::LoopbackServer server(ConfigRoutes);
    Boot(server.Url("/slow"));
    clock.Fire();
    app->Step();
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return CachedValue("tuning") != "<absent>"; }));
    EXPECT_EQ(Record().Tuning.Speed, 2);
    Relaunch("");
    ASSERT_TRUE(StepUntilSaved());
    EXPECT_EQ(Record().Tuning.Speed, 11);
    EXPECT_EQ(Record().Levels, (std::vector<int>{1, 2, 3, 4}));
}

// The A/B event names the test of the value in the record, never that of a kept value that failed.
TEST_F(ConfigsStartup, TheAbTestEventFollowsTheValueThatApplied) {
    struct Case {
        const char* keptValue;
        std::string remote;  // parameters, or none
        int speed;
        bool event;
    };
    const Case cases[] = {
        {"{\"Speed\": 9}", "", 9, true},
        {"{\"Speed\": ", "", 2, false},
        // A fresh value of another test that would replace the kept one fails: the built-in value
        // applies, and neither test is named.
        {"{\"Speed\": 9}", R"({"tuning": "_meta:{\"priority\": 1, \"abTestName\": \"other\"}{\"Speed\": "})", 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.keptValue + c.remote);
        app.reset();
        log.Clear();
        Boot(c.remote.empty() ? "" : RemoteFile(c.remote), [&](const std::filesystem::path& data) {
            CacheSave kept;
            ConfigMeta meta;
            meta.abTestName = "speed_test";
            meta.abVariant = "b";
            kept.configs.emplace_back("tuning", Config{meta, c.keptValue});
            auto bytes = EncodeCacheFile(kept);
            std::ofstream(data / "cache.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        });
        ASSERT_TRUE(StepUntil([&] { return Record().Tuning.Speed != 7; }));
        EXPECT_EQ(Record().Tuning.Speed, c.speed);
        EXPECT_EQ(log.Contains(R"("ab_test_name":"speed_test")"), c.event);
        EXPECT_EQ(log.Contains("ab_test_config_applied"), c.event);
    }
}

// As with the save: the previous cache file stands in for a missing or damaged one.
TEST_F(ConfigsStartup, TheCacheBackupIsReadWhenTheCacheFileIsMissingOrDamaged) {
    struct Case {
        const char* what;
        std::optional<std::string> main;  // absent: no "cache.dat"
    };
    const Case cases[] = {{"missing", std::nullopt}, {"damaged", "{\"conf"}, {"empty", ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        log.Clear();
        Boot("", [&](const std::filesystem::path& data) {
            CacheSave kept;
            kept.configs.emplace_back("tuning", Config{ConfigMeta{}, "{\"Speed\": 42}"});
            auto bytes = EncodeCacheFile(kept);
            std::ofstream(data / "cache.dat.bak", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (c.main) std::ofstream(data / "cache.dat", std::ios::binary) << *c.main;
        });
        ASSERT_TRUE(StepUntil([&] { return Record().Tuning.Speed != 7; }));
        EXPECT_EQ(Record().Tuning.Speed, 42);
        EXPECT_TRUE(log.Contains("Config cache read from cache.dat.bak: cache.dat is missing or unreadable"));
    }
}

TEST_F(ConfigsStartup, FastRemoteValuesFillTheRecordAndTheCache) {
    Testing::LoopbackServer server(ConfigRoutes);
    Boot(server.Url("/fast"));
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Setting Fetcher IsLoaded to True") && Record().Tuning.Speed != 7; }));
    EXPECT_EQ(clock.requested, std::vector<std::chrono::milliseconds>{5000ms});
    EXPECT_TRUE(clock.Stopped()) << "the fetch answered first: the time limit has nothing left to decide";
    EXPECT_EQ(Record().Tuning.Speed, 11);
    EXPECT_EQ(Record().Tuning.Name, "remote");
    EXPECT_EQ(Record().Levels, (std::vector<int>{1, 2, 3, 4}));  // built-in level_a, level_b, then remote level_c
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(CacheFile()); }));
    EXPECT_EQ(CachedValue("tuning"), "{\"Speed\": 11, \"Name\": \"remote\"}");
    EXPECT_TRUE(log.Contains("RC: Using Firebase Remote Configs as main configs provider, Resources Configs as backup."));
}

TEST_F(ConfigsStartup, SlowRemoteIsCutByTheLimitAndTheRecordGetsBuiltInValues) {
    Testing::LoopbackServer server(ConfigRoutes);
    Boot(server.Url("/slow"));
    app->Step(3);
    EXPECT_EQ(Record().Tuning.Speed, 7);  // still waiting: not filled yet
    clock.Fire();
    app->Step();
    EXPECT_EQ(Record().Tuning.Speed, 2);
    EXPECT_EQ(Record().Tuning.Name, "built-in");
    EXPECT_TRUE(log.Contains("Configs fetching timeout reached."));

    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(CacheFile()); }));
    EXPECT_EQ(CachedValue("tuning"), "<absent>");  // the built-in value that stood in is not kept

    server.Release();
    ASSERT_TRUE(StepUntil([&] { return CachedValue("tuning") != "<absent>"; }));
    EXPECT_TRUE(log.Contains("Remote config loading error: canceled = False, faulted = False, timedOut = True"));
    EXPECT_EQ(Record().Tuning.Speed, 2);  // the late values are not used in this run...
    EXPECT_EQ(CachedValue("tuning"), "{\"Speed\": 11, \"Name\": \"remote\"}");  // ...but kept for the next one
    EXPECT_EQ(CachedValue("level_c"), "[4]");
    EXPECT_EQ(CachedValue("level_a"), "<absent>");  // a built-in piece
}

TEST_F(ConfigsStartup, ValuesCachedByAnEarlierRunStandInWhenTheRemoteIsLate) {
    Testing::LoopbackServer server(ConfigRoutes);
    Boot(server.Url("/slow"), [](const std::filesystem::path& data) {
        CacheSave earlier;
        earlier.configs.emplace_back("tuning", Config{ConfigMeta{}, "{\"Speed\": 42}"});
        auto bytes = EncodeCacheFile(earlier);
        std::ofstream(data / "cache.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
    clock.Fire();
    app->Step();
    EXPECT_EQ(Record().Tuning.Speed, 42);
    EXPECT_EQ(Record().Tuning.Name, "default");
    server.Release();
}

TEST_F(ConfigsStartup, BrokenRemoteIsLoggedWithItsCodeAndBuiltInValuesApply) {
    Testing::LoopbackServer server(ConfigRoutes);
    Boot(server.Url("/broken"));
    ASSERT_TRUE(StepUntil([&] { return Record().Tuning.Speed != 7; }));
    EXPECT_EQ(Record().Tuning.Speed, 2);
    EXPECT_TRUE(log.Contains("Firebase remote configs error code 500. See next error for exception details."));
    EXPECT_TRUE(log.Contains("Remote config loading error: canceled = False, faulted = True, timedOut = False"));
}

TEST_F(ConfigsStartup, NoRemoteSourceCompletesAtOnce) {
    Boot("");
    app->Step();
    EXPECT_EQ(Record().Tuning.Speed, 2);
    EXPECT_EQ(Record().Levels, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("Configs are already loaded, not waiting."));
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(CacheFile()); }));  // written off the main thread
    // Built-in values are not kept: the next update's built-in texts must not lose to this run's.
    EXPECT_EQ(CachedValue("tuning"), "<absent>");
}

}  // namespace

namespace {

// Boots Core, a module with the two start-up steps, and Configs over `resources` and `providers`.
std::unique_ptr<Testing::TestApp> BootOver(const std::filesystem::path& resources, std::optional<ConfigServiceProviders> providers,
                                           const std::function<void(const std::filesystem::path&)>& beforeStart = {}) {
    setenv("SPLOTTER_RESOURCES", resources.c_str(), 1);
    Corvid::AutoInstalledModules modules;
    modules.Add<Corvid::CoreInstaller>();
    modules.Add([] {
        auto module = std::make_unique<Testing::FakeModule>();
        module->priority = Corvid::Priority::Highest;
        module->install = [](Corvid::AppContainer& c) {
            c.BindSignalToCommand<Corvid::StartApp>().To<InitConfigsFetchingCommand>().To<ApplyFetchedConfigsCommand>();
        };
        return module;
    });
    modules.Add([providers] { return std::make_unique<ConfigsModuleInstaller>(AutoConfigurables().Add<GameTuning>(), providers); });
    auto app = std::make_unique<Testing::TestApp>(modules);
    unsetenv("SPLOTTER_RESOURCES");
    if (beforeStart) beforeStart(app->Test().DataPath());
    app->Bus().Fire(Corvid::StartApp{});
    app->Step(2);
    return app;
}

void WriteCache(const std::filesystem::path& data, const std::string& key, const std::string& value) {
    CacheSave save;
    save.configs.emplace_back(key, Config{ConfigMeta{}, value});
    auto bytes = EncodeCacheFile(save);
    std::ofstream(data / "cache.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Every malformed text of the corpus as the built-in "tuning": start-up goes on, the property keeps
// its default and the log says which key failed.
TEST(MalformedConfigs, StartUpSurvivesEveryTextOfTheCorpusWithAClearLogLine) {
    std::vector<std::filesystem::path> corpus;
    for (auto& entry : std::filesystem::directory_iterator(SPLOTTER_TEST_DATA_DIR "/configs/malformed"))
        corpus.push_back(entry.path());
    ASSERT_FALSE(corpus.empty());
    for (auto& file : corpus) {
        SCOPED_TRACE(file.filename().string());
        Testing::TempDir resources;
        std::filesystem::create_directories(resources.Path() / "Configs");
        std::filesystem::create_directories(resources.Path() / "Settings");
        std::filesystem::copy_file(file, resources.Path() / "Configs" / "tuning.json");
        std::filesystem::copy_file(SPLOTTER_TEST_DATA_DIR "/configs/resources/Configs/level_a.json",
                                   resources.Path() / "Configs" / "level_a.json");
        std::ofstream(resources.Path() / "Settings" / "CacheSettings.json") << "{\"isCacheEnabled\": true}";
        LogCapture log;
        {
            auto app = BootOver(resources.Path(), std::nullopt);
            auto& record = app->Container().Resolve<GameTuning>();
            EXPECT_EQ(record.Tuning.Speed, 7);
            EXPECT_EQ(record.Levels, (std::vector<int>{1, 2}));  // the other key still fills
            bool named = log.Contains("Failed to fill property with key \"tuning\". The property will be unassigned.") ||
                         log.Contains("No such key in ConfigFetcher: tuning. The property will be unassigned.");
            EXPECT_TRUE(named);
            EXPECT_FALSE(log.Contains("Error occurred while processing command"));  // the sequence did not fail
            EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(app->Test().DataPath() / "cache.dat"); },
                                  [&] { app->Step(); }));
        }
    }
}

}  // namespace

namespace {

TEST(ConfigsModule, WithOnlyTheBuiltInSourceTheCacheIsNotThePrimary) {
    const std::filesystem::path resources = SPLOTTER_TEST_DATA_DIR "/configs/resources";
    auto onlyBuiltIn = [] {
        return ConfigServiceProviders().Add([] {
            return std::make_unique<Resources::ResourcesConfigs>(Platform::Engine::Current().GetResources());
        });
    };
    LogCapture log;
    auto app = BootOver(resources, onlyBuiltIn(), [](auto& data) { WriteCache(data, "tuning", "{\"Speed\": 42}"); });
    EXPECT_TRUE(log.Contains("RC: Using Resources Configs as main configs provider, Resources Configs as backup."));
    EXPECT_EQ(app->Container().Resolve<GameTuning>().Tuning.Speed, 2);  // built-in, though the cache has 42

    // With both sources and the cache enabled, the cached value comes first.
    app.reset();
    app = BootOver(resources, std::nullopt, [](auto& data) { WriteCache(data, "tuning", "{\"Speed\": 42}"); });
    EXPECT_EQ(app->Container().Resolve<GameTuning>().Tuning.Speed, 42);
}

TEST(ConfigsModule, TheWallClockLimitStopsCheckingOnceTheFetchHasAnswered) {
    LogCapture log;
    auto app = BootOver(SPLOTTER_TEST_DATA_DIR "/configs/resources", std::nullopt);
    ASSERT_TRUE(log.Contains("Configs are already loaded, not waiting."));
    // The 5 s limit is far off on the wall clock; only a limit that keeps checking would still be queued.
    app->Step(3);
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u);
}

TEST(ConfigsModule, MissingCacheSettingsIsReportedAndTheCacheStaysOff) {
    Testing::TempDir resources;
    std::filesystem::create_directories(resources.Path() / "Configs");
    std::ofstream(resources.Path() / "Configs" / "tuning.json") << "{\"Speed\": 2}";
    LogCapture log;
    auto app = BootOver(resources.Path(), std::nullopt, [](auto& data) { WriteCache(data, "tuning", "{\"Speed\": 42}"); });
    EXPECT_TRUE(log.Contains("Module Corvid.Configs has errors:\nCacheSettings asset is missing: add "
                             "resources/Settings/CacheSettings.json, e.g. {\"isCacheEnabled\": true} "
                             "(resources are read at start-up; no rebuild needed)"));
    EXPECT_EQ(app->Container().Resolve<GameTuning>().Tuning.Speed, 2);
}

}  // namespace

namespace {

using Testing::SelfSigned;

TEST(RemoteConfigClient, RefusesAnHttpsServerWhoseCertificateIsNotTrusted) {
    SelfSigned identity;
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content(ParameterDocumentText, "application/json"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    Platform::RemoteConfigClient client("https://127.0.0.1:" + std::to_string(port) + "/fast");
    auto fetch = client.FetchAsync(1h);
    ASSERT_TRUE(WaitUntil([&] { return fetch.IsDone(); }));
    try {
        fetch.Get();
        ADD_FAILURE() << "an untrusted certificate must fail the fetch";
    } catch (const Platform::RemoteConfigError& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<int>(httplib::Error::SSLServerVerification)) << e.what();
    }
    server.stop();
    thread.join();
}

}  // namespace
