// The meta block, the replacement rules, the version tracker and the cache with its file.

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <map>

#include "fakes.h"
#include "support/harness.h"

namespace {

using namespace ConfigsTesting;
using Platform::LogCapture;

// Tests the configuration cache from its separate parts up to its file: replacement decisions,
// splitting off the marker, version comparison, the cache over a table-backed provider, the
// encoded file and a timed run with many keys. Serving and settling are two steps: a Get call
// picks a value, and a later OnApplied or OnRejected decides what stays cached. Serialize and
// Deserialize set and read that table directly. The version source here stands at 1.2.0 with a
// flag the tests can flip, so no decision depends on a real launch.
struct FixedVersions final : IVersionProvider {
    AppVersion current{1, 2, 0};
    bool isNew = false;
    AppVersion CurrentVersion() const override { return current; }
    bool IsNewVersion() const override { return isNew; }
    AppVersion ParseVersionString(const std::string& text) const override { return VersionProvider::Parse(text); }
};

// An empty type stays absent instead of turning into "forever", which lets the rule table cover
// both.
ConfigMeta Meta(std::optional<std::string> type, int priority = 0, std::optional<std::string> appVersion = {}) {
    ConfigMeta meta;
    meta.type = std::move(type);
    meta.priority = priority;
    meta.appVersion = std::move(appVersion);
    return meta;
}

TEST(ReplacementRules, EveryRowOfTheChain) {
    const std::nullopt_t none = std::nullopt;
    struct Case {
        const char* what;
        ConfigMeta cached, fresh;
        bool newVersion;
        bool replace;
    };
    // Priority decides first: cached 2 against fresh 1 is kept even though the fresh one is
    // every_time and the run is new. At equal priority a fresh every_time replaces,
    // concrete_version replaces only if it names the running version, and single_version replaces
    // in a new version's run. What is left goes by rank, where the fresh type must stand strictly
    // higher: concrete_version and single_version are above forever, and forever is above an
    // unknown or absent type.
    const Case cases[] = {
        {"same type and priority is kept", Meta("forever"), Meta("forever"), false, false},
        {"higher priority wins whatever the types", Meta("every_time", 0), Meta("forever", 1), false, true},
        {"lower priority loses whatever the types", Meta("forever", 2), Meta("every_time", 1), true, false},
        {"every_time of equal priority always replaces", Meta("every_time"), Meta("every_time"), false, true},
        {"concrete_version for the running version replaces", Meta("every_time"), Meta("concrete_version", 0, "1.2.0"), false, true},
        {"concrete_version for two parts equal to running", Meta("forever"), Meta("concrete_version", 0, "1.2"), false, true},
        {"concrete_version for another version is kept out", Meta("forever"), Meta("concrete_version", 0, "1.3"), true, false},
        {"single_version replaces in a new version's run", Meta("single_version"), Meta("single_version"), true, true},
        {"single_version over single_version otherwise kept", Meta("single_version"), Meta("single_version"), false, false},
        {"single_version over forever by rank", Meta("forever"), Meta("single_version"), false, true},
        {"forever under concrete_version by rank", Meta("concrete_version"), Meta("forever"), true, false},
        {"absent type ranks under forever", Meta(none), Meta("forever"), false, true},
        {"unknown type ranks like absent", Meta(none), Meta("weekly"), false, false},
        {"forever over an unknown type by rank", Meta("weekly"), Meta("forever"), false, true},
        {"type names are case-sensitive", Meta("forever"), Meta("Every_Time"), false, false},
    };
    FixedVersions versions;
    auto chain = BuildRuleChain(versions);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The chain was built before this flag changes, so its rules must ask the version source
        // at each decision and not remember an answer.
        versions.isNew = c.newVersion;
        EXPECT_EQ(chain->ShouldReplace(c.cached, c.fresh), c.replace);
    }
}

TEST(MetaExtractor, SplitsTheMarkerOffTheValue) {
    struct Case {
        const char* text;
        ConfigMeta meta;
        const char* value;
    };
    ConfigMeta abTest = Meta("forever");
    abTest.abTestName = "colors";
    abTest.abVariant = "b";
    // Text without a marker is all value and gets the type "forever", as does an explicit null
    // type. The colon after the marker is optional and the field names ignore case. The "extra"
    // object shows why the end of the meta is found by matching braces: stopping at the first
    // closing brace would leave part of the meta in the value.
    const Case cases[] = {
        {"{\"a\":1}", Meta("forever"), "{\"a\":1}"},
        {"_meta:{\"type\":\"single_version\",\"priority\":2}{\"a\":1}", Meta("single_version", 2), "{\"a\":1}"},
        {"_meta{\"TYPE\":\"every_time\"}[1,2]", Meta("every_time"), "[1,2]"},
        {"_meta:{\"abTestName\":\"colors\",\"abVariant\":\"b\",\"extra\":{\"x\":1}}[3]", abTest, "[3]"},
        {"_meta:{\"type\":null,\"priority\":5}{}", Meta("forever", 5), "{}"},
    };
    MetaExtractor extractor;
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto config = extractor.SplitConfig(c.text);
        EXPECT_EQ(config.value, c.value);
        EXPECT_EQ(config.meta.type, c.meta.type);
        EXPECT_EQ(config.meta.priority, c.meta.priority);
        EXPECT_EQ(config.meta.abTestName, c.meta.abTestName);
        EXPECT_EQ(config.meta.abVariant, c.meta.abVariant);
    }
    // The first has no braces, the second never closes its brace, and the third has closing braces
    // but no opening one.
    for (const char* broken : {"_meta: no object here", "_meta:{\"type\":\"forever\"", "x}_meta:}"}) {
        SCOPED_TRACE(broken);
        try {
            extractor.SplitConfig(broken);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            // The message quotes the entire input after a fixed first line, so the exact text is
            // compared and not just the exception type.
            EXPECT_EQ(std::string(e.what()), std::string("Could not extract meta. \n") + broken);
        }
    }
}

TEST(VersionProvider, ComparesEachPartAsANumberAndRemembersTheVersion) {
    struct Case {
        const char* text;
        AppVersion parsed;
    };
    // Missing or non-numeric parts count as 0, a fourth part is dropped, and a minus sign is kept.
    const Case parses[] = {{"", {0, 0, 0}}, {"3", {3, 0, 0}}, {"1.10", {1, 10, 0}}, {"1.2.3.4", {1, 2, 3}},
                           {"x.2.y", {0, 2, 0}}, {"1.-2", {1, -2, 0}}};
    for (auto& c : parses) EXPECT_EQ(VersionProvider::Parse(c.text), c.parsed) << c.text;

    Testing::TempDir data;
    Platform::PreferenceStore prefs(data.Path());
    struct Launch {
        const char* version;
        bool isNew;
    };
    // Compared as text, "1.10" would sort before "1.2"; compared by number, 10 is greater than 2
    // and the launch is new. The later "1.9" is a step back and so not new.
    const Launch launches[] = {{"1.2", true}, {"1.2", false}, {"1.10", true}, {"1.10", false}, {"1.9", false}};
    for (auto& launch : launches) {
        SCOPED_TRACE(launch.version);
        Platform::PreferenceStore reopened(data.Path());  // a new launch reads the file again
        Platform::Application app;
        app.version = launch.version;
        VersionProvider versions(reopened, app);
        EXPECT_EQ(versions.IsNewVersion(), launch.isNew);
        // The running version is stored on every launch, even after the step back to 1.9, so the
        // next launch compares with the last version run and not the highest one.
        EXPECT_EQ(reopened.GetString("_version", ""), launch.version);
    }
}

// The cache is constructed from the extractor and the versions, so both must be declared before
// it.
struct CacheFixture : ::testing::Test {
    FixedVersions versions;
    MetaExtractor extractor;
    ConfigCache cache{extractor, versions};
    TableProvider provider;
    LogCapture log;
    void SetUp() override {
        cache.SetProvider(&provider);
        cache.Initialize();
    }
};

TEST_F(CacheFixture, KeepsTheCachedValueUnlessTheRulesSayReplace) {
    // Each value served is applied, as the record fill reports it.
    auto applied = [&](const std::string& key) {
        // The value is fetched before it is settled, as only a served value can be kept. The false
        // says that the key is a single config and not the prefix of a multi-config.
        auto value = cache.GetConfigOf(key);
        cache.OnApplied(key, false);
        return value;
    };
    provider.Set("score", "_meta:{\"priority\":1}{\"v\":1}");
    EXPECT_EQ(applied("score"), "{\"v\":1}");

    provider.Set("score", "{\"v\":2}");  // priority 0 under the cached 1
    EXPECT_EQ(applied("score"), "{\"v\":1}");

    provider.Set("score", "_meta:{\"priority\":3}{\"v\":3}");
    EXPECT_EQ(applied("score"), "{\"v\":3}");
    // The fresh entry's own priority is stored with it, so a later value of the same type has to
    // exceed 3 to replace it.
    EXPECT_EQ(cache.Deserialize().configs.at(0).second.meta.priority, 3);

    provider.values.clear();  // the provider fails: the cached entry is served
    EXPECT_EQ(applied("score"), "{\"v\":3}");
    EXPECT_TRUE(log.Contains("Failed to fetch config from provider: score"));

    // With neither a provider value nor a cached entry there is nothing to serve, and the caller
    // gets a distinct exception type.
    EXPECT_THROW(cache.GetConfigOf("missing"), ConfigKeyNotFound);
}

// What is kept after a value was served and then applied or rejected by its record.
TEST_F(CacheFixture, KeepsAValueOnlyOnceItHasApplied) {
    const std::optional<std::string> none;
    struct Case {
        const char* what;
        std::optional<std::string> cached;  // kept before (no meta)
        std::optional<std::string> fresh;   // the provider's value
        bool freshIsBuiltIn;
        bool applies;
        std::optional<std::string> served, keptAfter;
    };
    // The cache does not judge the JSON itself: the cut-off "{\"v\":1" is served like any other
    // value, and only the report afterwards settles its fate. In the third row the fresh value
    // wins by priority 1 over 0, is rejected, and the old entry survives. In the fifth, the broken
    // kept entry is served because an equal fresh one does not replace it; its rejection then
    // clears the key.
    const Case cases[] = {
        {"a delivered value that applies is kept", none, "{\"v\":1}", false, true, "{\"v\":1}", "{\"v\":1}"},
        {"a delivered value that fails is not", none, "{\"v\":1", false, false, "{\"v\":1", none},
        {"a failing fresh value leaves the kept one", "{\"v\":0}", "_meta:{\"priority\":1}{\"v\":1", false, false,
         "{\"v\":1", "{\"v\":0}"},
        {"a good fresh value replaces a kept one", "{\"v\":0}", "_meta:{\"priority\":1}{\"v\":1}", false, true,
         "{\"v\":1}", "{\"v\":1}"},
        {"a kept value that fails is dropped", "{\"v\":0", "{\"v\":1}", false, false, "{\"v\":0", none},
        {"a kept value that applies stays", "{\"v\":0}", "{\"v\":1}", false, true, "{\"v\":0}", "{\"v\":0}"},
        {"a built-in value is never kept", none, "{\"v\":1}", true, true, "{\"v\":1}", none},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Serialize swaps out the whole table, so a case starts with just its own entry or with
        // none.
        cache.Serialize(c.cached ? CacheSave{{{"score", Config{Meta("forever"), *c.cached}}}} : CacheSave{});
        provider.values.clear();
        provider.builtIn.clear();
        if (c.fresh) provider.Set("score", *c.fresh);
        if (c.freshIsBuiltIn) provider.builtIn.insert("score");
        EXPECT_EQ(cache.GetConfigOf("score"), c.served);
        EXPECT_EQ(cache.Deserialize().configs.size(), c.cached ? 1u : 0u);  // nothing changes until settled
        if (c.applies) cache.OnApplied("score", false);
        else cache.OnRejected("score", false);
        auto kept = cache.Deserialize().configs;
        EXPECT_EQ(kept.empty() ? none : std::optional(kept.at(0).second.value), c.keptAfter);
    }
}

// A multi-config is kept piece by piece, only the delivered pieces that went into the joined value.
TEST_F(CacheFixture, KeepsTheDeliveredPiecesOfAMultiConfigUnderTheirOwnKeys) {
    cache.Serialize(CacheSave{{{"level_", Config{Meta("forever"), "[1,2,8]"}},  // an older build's joined list
                               {"level_old", Config{Meta("forever"), "[9]"}},   // delivered by an earlier launch
                               {"level_b", Config{Meta("forever"), "[7]"}}}});
    // These pieces differ in how they are treated. level_a is built in, so it is joined but not
    // kept. level_b has priority 1 and beats the cached "[7]". level_empty adds nothing but is
    // still a valid list. level_bad is an object and cannot be joined. levels_order does not start
    // with "level_", since an "s" stands where the underscore should be.
    provider.values = {{"level_a", "[1]"},
                       {"level_b", "_meta:{\"priority\":1}[2]"},
                       {"level_empty", "[]"},
                       {"level_bad", "{\"LevelId\": 3}"},
                       {"levels_order", "{}"}};
    provider.builtIn = {"level_a"};
    // 1 comes from level_a, 2 from the fresh level_b and 9 from the cached level_old, which the
    // provider no longer delivers. The cached "level_" entry with its 8 takes no part.
    EXPECT_EQ(cache.GetMultiConfigOf("level_"), "[1,2,9]");
    cache.OnApplied("level_", true);
    std::map<std::string, std::string> kept;
    for (auto& [key, entry] : cache.Deserialize().configs) kept[key] = entry.value;
    // The old joined entry under the bare prefix is gone too; left in place, it would repeat
    // values that now live under their own keys.
    EXPECT_EQ(kept, (std::map<std::string, std::string>{{"level_b", "[2]"}, {"level_empty", "[]"}, {"level_old", "[9]"}}));

    // The same pieces rejected as a whole: the fresh ones are not kept, the kept one that went in is dropped.
    cache.Serialize(CacheSave{{{"level_old", Config{Meta("forever"), "[9]"}}}});
    EXPECT_EQ(cache.GetMultiConfigOf("level_"), "[1,2,9]");
    cache.OnRejected("level_", true);
    // The rejection covers the join as a whole, so level_old goes even though its own piece may
    // have been fine; the next read then rests on the provider alone.
    EXPECT_TRUE(cache.Deserialize().configs.empty());
}

TEST_F(CacheFixture, MalformedMetaIsLoggedAndTheWholeTextUsed) {
    // The meta's brace is never closed, so the split fails. The cache catches that and serves the
    // raw text, marker included, leaving it to the reader of the value to reject it.
    provider.Set("tutorial", "_meta:{\"type\":\"forever\"[1]");
    EXPECT_EQ(cache.GetConfigOf("tutorial"), "_meta:{\"type\":\"forever\"[1]");
    EXPECT_TRUE(log.Contains("Failed to parse config with key: tutorial. Please check that config has valid meta or no "
                             "meta at all.\n_meta:{\"type\":\"forever\"[1]"));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CacheFile, IsIndentedUtf16LittleEndianAndRoundTrips) {
    CacheSave save;
    // The name holds a two-, a three- and a four-byte UTF-8 character; the last needs a surrogate
    // pair in UTF-16, so the round trip covers each width.
    Config entry{Meta("single_version", 2, "1.2.0"), "{\"name\":\"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8E\xAF\"}"};
    entry.meta.abTestName = "colors";
    save.configs.emplace_back("score", entry);
    save.configs.emplace_back("a_last", Config{Meta(std::nullopt), "[]"});

    auto bytes = EncodeCacheFile(save);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], '{');  // no byte order mark
    // The low byte comes first, so ASCII text has its zeros at the odd positions.
    EXPECT_EQ(bytes[1], 0);
    std::string narrow;
    // Units with a non-zero high byte are dropped, which does no harm here because the layout
    // being compared is plain ASCII.
    for (size_t i = 0; i < bytes.size(); i += 2)
        if (bytes[i + 1] == 0) narrow.push_back(static_cast<char>(bytes[i]));
    // An absent abVariant is written as null and not left out, and it must read back as absent.
    EXPECT_NE(narrow.find("{\n  \"configs\": {\n    \"score\": {\n      \"meta\": {\n        \"type\": \"single_version\",\n"
                          "        \"priority\": 2,\n        \"appVersion\": \"1.2.0\",\n        \"abTestName\": \"colors\",\n"
                          "        \"abVariant\": null\n      },"),
              std::string::npos)
        << narrow;

    auto back = DecodeCacheFile(bytes);
    ASSERT_EQ(back.configs.size(), 2u);
    EXPECT_EQ(back.configs[0].first, "score");  // table order, not sorted
    EXPECT_EQ(back.configs[0].second.value, entry.value);
    EXPECT_EQ(back.configs[0].second.meta.appVersion, "1.2.0");
    EXPECT_EQ(back.configs[0].second.meta.abVariant, std::nullopt);
    EXPECT_EQ(back.configs[1].second.meta.type, std::nullopt);
}

TEST(CacheFile, SaveKeepsThePreviousFileAsBakAndLeavesNoTmp) {
    Testing::TempDir data;
    FixedVersions versions;
    MetaExtractor extractor;
    ConfigCache cache(extractor, versions);
    CacheIoWorker worker(data.Path());
    // The saver joins the two: Load fills the cache from the worker's file, and Save writes the
    // cache through it. Each Get waits for the result, so the next line sees the finished file.
    CacheSaver saver(cache, worker);
    auto file = data.Path() / "cache.dat";

    saver.Load().Get();  // no file: empty cache
    EXPECT_TRUE(cache.Deserialize().configs.empty());
    cache.Serialize(CacheSave{{{"a", Config{{}, "1"}}}});
    saver.Save().Get();
    auto first = ReadFile(file);
    cache.Serialize(CacheSave{{{"b", Config{{}, "2"}}}});
    saver.Save().Get();

    EXPECT_EQ(ReadFile(file.string() + ".bak"), first);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    // Emptied first, so that "b" can only have come from the file.
    cache.Serialize(CacheSave{});
    saver.Load().Get();
    ASSERT_EQ(cache.Deserialize().configs.size(), 1u);
    EXPECT_EQ(cache.Deserialize().configs[0].first, "b");
}

TEST(CacheFile, UnreadableFileStartsAnEmptyCacheAndIsKeptAsBak) {
    const char* damaged[] = {"{\"configs\"", "\x7B\x00\x22", "\x00\xD8\x41\x00"};  // not JSON, odd length, lone surrogate
    for (const char* text : damaged) {
        Testing::TempDir data;
        FixedVersions versions;
        MetaExtractor extractor;
        ConfigCache cache(extractor, versions);
        CacheIoWorker worker(data.Path());
        CacheSaver saver(cache, worker);
        auto file = data.Path() / "cache.dat";
        std::string bytes(text, text[0] == '\x7B' ? 3 : (text[0] == '\0' ? 4 : std::strlen(text)));
        std::ofstream(file, std::ios::binary) << bytes;
        // A failed load must clear the table as well; this entry would show up below if the old
        // contents were left in place.
        cache.Serialize(CacheSave{{{"stale", Config{}}}});

        LogCapture log;
        auto load = saver.Load();
        EXPECT_FALSE(load.IsFaulted());
        EXPECT_TRUE(cache.Deserialize().configs.empty());
        EXPECT_TRUE(log.Contains("Config cache file is unreadable, starting with an empty cache"));
        // The next save moves the damaged file to the backup name byte for byte, so its contents
        // can still be examined.
        saver.Save().Get();
        EXPECT_EQ(ReadFile(file.string() + ".bak"), bytes);
    }
}

}  // namespace

namespace {

// A document of very many keys through the fetcher, the multi-config join, the cache and its file:
// the work per key stays constant (a quadratic step would make ten times the keys cost a hundred
// times the time). Timed in the process's CPU time: on a loaded machine the wall clock also counts
// the moments the test waited for a core, and a run that lost its core looked quadratic.
TEST(ManyKeys, FetcherCacheAndFileStayLinear) {
    auto cpuSeconds = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    auto run = [&cpuSeconds](int count) {
        const double started = cpuSeconds();
        auto source = std::make_shared<FakeSource::State>();
        ConfigPairs defaults;
        // Each number gives three pairs but two keys, because "Level_5" from the source and the
        // default "level_5" count as one key. That is why 2 * count pairs come back.
        for (int i = 0; i < count; ++i) {
            defaults.emplace_back("level_" + std::to_string(i), "[" + std::to_string(i) + "]");
            source->values.emplace_back("Level_" + std::to_string(i), "[" + std::to_string(i + 1) + "]");
            source->values.emplace_back("other_" + std::to_string(i), "{}");
        }
        ConfigFetcher fetcher(std::make_unique<FakeSource>(source));
        fetcher.SetDefault(defaults);
        fetcher.StartFetching();
        // The fetch is completed by hand, so its values are in place before the pairs are read.
        source->fetch.TrySetResult();
        EXPECT_EQ(fetcher.GetAllConfigPairs().size(), static_cast<size_t>(2 * count));

        FixedVersions versions;
        MetaExtractor extractor;
        ConfigCache cache(extractor, versions);
        cache.SetProvider(&fetcher);
        cache.Initialize();
        auto joined = cache.GetMultiConfigOf("level_");
        cache.OnApplied("level_", true);
        // The source's lists are one higher than the defaults, so a join starting with 1 shows
        // that the fetched values won; the defaults would start with 0.
        EXPECT_EQ(joined.substr(0, 6), "[1,2,3");
        for (int i = 0; i < count; i += 97) {
            cache.GetConfigOf("other_" + std::to_string(i));
            cache.OnApplied("other_" + std::to_string(i), false);
        }
        auto back = DecodeCacheFile(EncodeCacheFile(cache.Deserialize()));
        // All the level pieces are kept, plus each 97th "other_" key, rounded up: for 300 keys
        // these are 0, 97, 194 and 291, so 304 entries in all.
        EXPECT_EQ(back.configs.size(), static_cast<size_t>(count + (count + 96) / 97));
        return cpuSeconds() - started;
    };
#ifdef __SANITIZE_ADDRESS__
    const int many = 20000;  // the sanitizers make every step some twenty times slower
#else
    const int many = 30000;  // the cache file of that many keys (12 MB) stays under its cap
#endif
    Platform::LogCapture quiet;
    // The first run also pays for one-time costs such as growing the heap, which would otherwise
    // count against the small run.
    run(many / 100);  // warm up
    double small = run(many / 10), large = run(many);
    // Ten times the keys should take about 10 times as long if linear and 100 times if quadratic;
    // 30 lies between, with room for noise.
    EXPECT_LT(large, 30 * small) << many / 10 << " keys: " << small << " s, " << many << " keys: " << large << " s";
    std::cout << many / 10 << " keys: " << small << " s, " << many << " keys: " << large << " s\n";
}

}  // namespace
