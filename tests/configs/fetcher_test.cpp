// The fetcher's table, its race between the fetch and the time limit, and the built-in source.

#include <gtest/gtest.h>

#include <fstream>

#include "configs/config_sources.h"
#include "fakes.h"
#include "support/harness.h"

namespace {

using namespace ConfigsTesting;
using namespace std::chrono_literals;
using Platform::LogCapture;
using Platform::LogLevel;

// The source state comes before the fetcher because the fetcher's initializer uses it. The test
// keeps its own reference to that state, since the FakeSource itself is moved into the fetcher.
// The log capture is declared last, so it starts after the fetcher has been built.
struct FetcherFixture : ::testing::Test {
    std::shared_ptr<FakeSource::State> source = std::make_shared<FakeSource::State>();
    ConfigFetcher fetcher{std::make_unique<FakeSource>(source)};
    ManualClock clock;
    LogCapture log;

    // Index of the first log line equal to `text`, or -1.
    int IndexOf(const std::string& text) const {
        // The match is on the whole text, and the position is what the tests compare to prove the
        // order of two log lines.
        auto entries = log.Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == text) return static_cast<int>(i);
        return -1;
    }
};

// Drives the race by hand: the limit fires first, then the fetch succeeds. The fetched values must
// not replace what callers may already have read.
TEST_F(FetcherFixture, LateFetchLosesToTheTimeLimitAndKeepsTheDefaults) {
    source->values = {{"Score", "remote"}, {"remote_only", "r"}};
    fetcher.SetDefault({{"score", "built-in"}});
    fetcher.StartFetching();
    // The returned wait covers both the fetch and the limit, so it stays open until one of them
    // ends.
    auto wait = fetcher.WaitFor(clock.Delay(5000ms, {}));
    EXPECT_FALSE(wait.IsDone());

    clock.Fire();
    ASSERT_TRUE(wait.IsDone());
    EXPECT_TRUE(fetcher.WasFetchingTimedOut());
    EXPECT_EQ(fetcher.GetConfigOf("score"), "built-in");  // readable once the limit is reached

    // The fetch ends only now, after the timeout was settled. The completion still runs and logs,
    // and it reports timedOut = True although the source itself succeeded.
    source->fetch.TrySetResult();
    int warning = IndexOf("Configs fetching timeout reached.");
    int over = IndexOf("Fetch over.");
    int error = IndexOf("Remote config loading error: canceled = False, faulted = False, timedOut = True");
    // A missing line gives -1, which is less than a real index, so the first line has to be proven
    // present. The two checks after it then also fail if a later line is missing.
    ASSERT_GE(warning, 0);
    EXPECT_LT(warning, over);
    EXPECT_LT(over, error);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Configs fetching timeout reached."});

    EXPECT_TRUE(fetcher.IsLoaded());  // defaults were given
    EXPECT_EQ(fetcher.GetConfigOf("score"), "built-in");
    EXPECT_EQ(fetcher.GetAllConfigPairs(), (ConfigPairs{{"score", "built-in"}}));
    // The late values are kept aside, over the defaults, for the cache's next launch.
    ASSERT_NE(fetcher.LateValues(), nullptr);
    // The source's "Score" lands on the default "score", because keys are lowercased, and
    // "remote_only" is appended after it.
    EXPECT_EQ(fetcher.LateValues()->Pairs(), (ConfigPairs{{"score", "remote"}, {"remote_only", "r"}}));
    // The same key has two origins here: the late table got it from the source, while the fetcher
    // still serves the default.
    EXPECT_TRUE(fetcher.LateValues()->HasSourceValue("score"));
    EXPECT_FALSE(fetcher.HasSourceValue("score"));
}

// The source lists remote_only before Score, the reverse of the expected result. The merged table
// keeps the defaults' order, so score changes its value in second place and remote_only goes last.
TEST_F(FetcherFixture, FetchInTimeOverwritesDefaultsInPlaceAndAppendsNewKeys) {
    source->values = {{"remote_only", "r"}, {"Score", "remote"}};
    fetcher.SetDefault({{"Levels_Order", "order"}, {"score", "built-in"}});
    fetcher.StartFetching();
    auto wait = fetcher.WaitFor(clock.Delay(5000ms, {}));
    source->fetch.TrySetResult();
    ASSERT_TRUE(wait.IsDone());
    clock.Fire();  // a limit that fires after the fetch changes nothing

    EXPECT_TRUE(fetcher.IsLoaded());
    EXPECT_FALSE(fetcher.WasFetchingTimedOut());
    EXPECT_EQ(fetcher.GetAllConfigPairs(),
              (ConfigPairs{{"levels_order", "order"}, {"score", "remote"}, {"remote_only", "r"}}));
    // Lookups lowercase the key as well, so the caller's spelling does not matter.
    EXPECT_EQ(fetcher.GetConfigOf("SCORE"), "remote");
    EXPECT_EQ(fetcher.GetConfigOf("Levels_order"), "order");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("Setting Fetcher IsLoaded to True"));

    // A wait requested after loading is already done when it is returned, and the log line shows
    // that the early exit was taken.
    auto again = fetcher.WaitFor(Task<>());
    EXPECT_TRUE(again.IsDone());
    EXPECT_TRUE(log.Contains("Configs are already loaded, not waiting."));
}

// No WaitFor is made here: the end of the fetch alone has to bring the fetcher to its final state
// before TrySetError returns.
TEST_F(FetcherFixture, FailedFetchStillReportsLoadedWithDefaults) {
    fetcher.SetDefault({{"score", "built-in"}});
    fetcher.StartFetching();
    source->fetch.TrySetError(std::make_exception_ptr(std::runtime_error("server said no")));

    EXPECT_TRUE(fetcher.IsLoaded());
    EXPECT_EQ(fetcher.GetConfigOf("score"), "built-in");
    EXPECT_TRUE(log.Contains("Remote config loading error: canceled = False, faulted = True, timedOut = False"));
    // The fetcher passes the exception back to its source for logging, and FakeSource records the
    // text.
    EXPECT_EQ(source->loggedErrors, std::vector<std::string>{"server said no"});
    // Loaded is first withdrawn, then granted because the defaults stand in.
    EXPECT_LT(IndexOf("Setting Fetcher IsLoaded to False"), IndexOf("Setting Fetcher IsLoaded to True"));
}

// The counterpart of the test above: with neither fetched values nor defaults there is nothing to
// serve, so the fetcher stays unloaded and reading raises.
TEST_F(FetcherFixture, FailedFetchWithoutDefaultsIsNotReadable) {
    fetcher.StartFetching();
    source->fetch.TrySetError(std::make_exception_ptr(std::runtime_error("down")));
    EXPECT_FALSE(fetcher.IsLoaded());
    EXPECT_THROW(fetcher.GetConfigOf("score"), std::logic_error);
}

TEST_F(FetcherFixture, MisuseRaisesWithItsText) {
    // Returns the error's text, or a marker when nothing was thrown, so a missing error shows up
    // as a plain text mismatch.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("<no error>");
    };
    EXPECT_EQ(message([&] { fetcher.WaitFor(Task<>()); }), "You should call StartFetching first");
    // The checks from here on need a fetch that has started but not ended, so the source is left
    // pending until the last line.
    fetcher.StartFetching();
    EXPECT_NE(message([&] { fetcher.GetConfigOf("x"); }).find("You should not call this method until the end of the fetching process"),
              std::string::npos);
    EXPECT_NE(message([&] { fetcher.StartFetching(); }).find("One instance of ConfigFetcher should only be started once!"),
              std::string::npos);
    EXPECT_THROW(fetcher.GetProvider(), std::logic_error);
    source->fetch.TrySetResult();  // lets the pending completion finish
}

// Both the missing key and the listed ones appear in lowercase, and the list is sorted: zeta,
// Alpha, mid becomes alpha, mid, zeta.
TEST_F(FetcherFixture, MissingKeyListsTheAvailableKeysSorted) {
    fetcher.SetDefault({{"zeta", "1"}, {"Alpha", "2"}, {"mid", "3"}});
    fetcher.StartFetching();
    source->fetch.TrySetResult();
    try {
        fetcher.GetConfigOf("Nope");
        FAIL() << "a missing key must raise";
    } catch (const ConfigKeyNotFound& e) {
        EXPECT_STREQ(e.what(), "Config of nope wasn't found. Available configs are: alpha, mid, zeta");
    }
}

TEST_F(FetcherFixture, MultiConfigJoinsArraysOfKeysStartingWithThePrefix) {
    fetcher.SetDefault({{"level_1", " [1,2]\n"},
                        {"level_2", "  \r\n\t "},
                        {"my_level_9", "[9]"},  // contains the prefix, does not start with it
                        {"Level_3", "[3]"},
                        {"level_empty", "[]"},  // adds nothing, and no stray comma
                        {"level_spaces", " [ \r\n ] "},
                        {"level_bad", "x"},     // too short to be an array: logged and skipped
                        {"level_comma", "[4,]"},  // bracketed but no array: logged and skipped
                        {"levels_order", "{\"a\":1}"}});  // "levels_" is not "level_"
    fetcher.StartFetching();
    source->fetch.TrySetResult();

    // Three entries contribute: "1,2" from level_1 and "3" from Level_3 join to [1,2,3], while
    // level_2, level_empty and level_spaces match the prefix but hold no elements. The inner text
    // is taken without its brackets and outer whitespace.
    EXPECT_EQ(fetcher.GetMultiConfigOf("Level_"), "[1,2,3]");
    EXPECT_TRUE(log.Contains("Config level_bad is not a JSON array"));
    EXPECT_TRUE(log.Contains("Config level_comma is not a JSON array"));
    EXPECT_FALSE(log.Contains("levels_order"));
    // A prefix without matches gives an empty array, where GetConfigOf raises for a missing key.
    EXPECT_EQ(fetcher.GetMultiConfigOf("nothing_"), "[]");
}

// The key is the file name without its extension, and each marker becomes \r\n, including one at
// the very end. The .md file is not listed.
TEST(ResourcesSource, ListsConfigTextsAndReplacesNewlineMarkers) {
    Testing::TempDir root;
    std::filesystem::create_directories(root.Path() / "Configs");
    // Each temporary stream closes at the end of its statement, so the text is on disk before
    // Resources reads the folder.
    std::ofstream(root.Path() / "Configs" / "tutorial.json") << "first<NEWLINE>second<NEWLINE>";
    std::ofstream(root.Path() / "Configs" / "score.json") << "{}";
    std::ofstream(root.Path() / "Configs" / "notes.md") << "not a config";
    Platform::Resources resources(root.Path());

    ConfigFetcher local(Resources::ResourcesConfigs(resources).CreateWrapper());
    local.StartFetching();
    local.Wait();  // the built-in source completes at once
    EXPECT_TRUE(local.IsLoaded());
    EXPECT_EQ(local.GetAllConfigPairs(), (ConfigPairs{{"score", "{}"}, {"tutorial", "first\r\nsecond\r\n"}}));
}

TEST(Providers, HighestPriorityIsMainLowestIsBackup) {
    // The folder stays empty because only the choice of providers and their names are tested, not
    // their values.
    Testing::TempDir root;
    Platform::Resources resources(root.Path());
    Platform::MainThreadDispatcher dispatcher;
    LogCapture log;

    auto onlyBuiltIn = ConfigServiceProviders().Add(
        [&] { return std::make_unique<Resources::ResourcesConfigs>(resources); });
    auto chosen = ChooseProviders(onlyBuiltIn);
    // With a single provider, both roles are filled by the same object.
    EXPECT_EQ(chosen.main, chosen.backup);
    EXPECT_TRUE(log.Contains("RC: Using Resources Configs as main configs provider, Resources Configs as backup."));

    auto both = ConfigServiceProviders()
                    .Add([&] { return std::make_unique<Resources::ResourcesConfigs>(resources); })
                    .Add([&] {
                        return std::make_unique<FirebaseRemoteConfigs::FirebaseConfigsServiceProvider>(nullptr, dispatcher);
                    });
    chosen = ChooseProviders(both);
    EXPECT_EQ(chosen.main->Name(), "Firebase Remote Configs");
    EXPECT_EQ(chosen.backup->Name(), "Resources Configs");

    try {
        // An empty list is an error rather than an empty choice, since there would be no provider
        // to fall back on.
        ChooseProviders(ConfigServiceProviders());
        FAIL() << "no provider must raise";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "No service providers for Corvid.Configs. There should be at lease Resource service provider.");
    }
}

// Having no client is a normal state, not a failure: the fetch is done on return and lists no
// keys, so a fetcher waiting on this source is not held up.
TEST(RemoteSource, WithoutClientCompletesAtOnceWithNoValues) {
    Platform::MainThreadDispatcher dispatcher;
    LogCapture log;
    FirebaseRemoteConfigs::FirebaseRemoteConfigWrapper wrapper(nullptr, dispatcher);
    EXPECT_FALSE(wrapper.HasClient());
    EXPECT_TRUE(wrapper.FetchAsync().IsDone());
    EXPECT_TRUE(wrapper.GetKeys("").empty());
    EXPECT_TRUE(log.Contains("FBRC FetchAsync called"));

    // A factory that throws ends in the same state. The constructor catches the error and logs its
    // text, so building the wrapper does not raise.
    FirebaseRemoteConfigs::FirebaseRemoteConfigWrapper failing(
        []() -> std::shared_ptr<Platform::IRemoteConfigClient> { throw std::runtime_error("no app"); }, dispatcher);
    EXPECT_FALSE(failing.HasClient());
    EXPECT_TRUE(log.Contains("no app"));
}

}  // namespace
