// Filling config records: the JSON mapping, primary and secondary sources, post-processors and the
// A/B-test event.

#include <gtest/gtest.h>

#include <fstream>

#include "fakes.h"
#include "platform/services.h"
#include "support/harness.h"

namespace BindingTest {

enum class Difficulty { Easy, Hard };
// This table serves for values and for map keys alike, as in {"Points": {"Hard": 5}}. A number is
// accepted too if it belongs to a listed value: 1 reads as Hard, while 7 and -1 are refused.
CORVID_CONFIG_ENUM(Difficulty, {Difficulty::Easy, "Easy"}, {Difficulty::Hard, "Hard"})

struct Tuning {
    // The initial values in this record matter to the tests: 7 and "default" are what remains when
    // a source says nothing, so they must differ from the values the cases supply.
    int Speed = 7;
    std::string Name = "default";
    // The member has the same name as its type, so the type is written with its namespace. In the
    // initialiser the plain name still finds the enumeration, because a name before :: is looked
    // up among types and namespaces only.
    BindingTest::Difficulty Difficulty = Difficulty::Easy;
    std::vector<int> Steps;
    std::map<BindingTest::Difficulty, int> Points;
};
CORVID_CONFIG_JSON(Tuning, Speed, Name, Difficulty, Steps, Points)

struct Record {
    BindingTest::Tuning Tuning;
    std::vector<int> Levels;
    int Plain = 1;
    std::vector<std::string> calls;  // what the post-processing did, in order

    // Defined further down, because its rows use the post-processors below, and those in turn need
    // Record to be complete.
    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<Record>& t);
    // Leaves its mark in the same list as the property post-processors, which lets a test see that
    // it ran after them.
    void PostProcess() { calls.push_back("record"); }
};

// Appends the property's name and Id, for example "Levels:5". The table gives each Mark the
// priority of its row as Id, so the list of calls can be read as a list of priorities.
template <int Id>
struct Mark final : Corvid::Configs::IConfigPostProcessor {
    void Process(Corvid::Configs::ConfigRecordRef record, const Corvid::Configs::ConfigPropertyInfo& property) override {
        record.As<Record>().calls.push_back(property.name + ":" + std::to_string(Id));
    }
};

// Stands in for a post-processor that breaks. Its exception has to be logged by the filler without
// stopping the ones after it.
struct Failing final : Corvid::Configs::IConfigPostProcessor {
    void Process(Corvid::Configs::ConfigRecordRef, const Corvid::Configs::ConfigPropertyInfo&) override {
        throw std::runtime_error("post-processor broke");
    }
};

// The rows are deliberately not in priority order: Tuning is declared first but has the lowest
// priority. Levels and Plain share priority 5, which leaves their declaration order to decide.
void Record::DescribeConfig(Corvid::Configs::ConfigPropertyTable<Record>& t) {
    using Corvid::Configs::PostProcessor;
    t.Json("Tuning", &Record::Tuning, {.key = "tuning", .priority = 1, .postProcessor = PostProcessor<Mark<1>>()});
    t.Json("Levels", &Record::Levels, {.key = "level_", .multi = true, .priority = 5, .postProcessor = PostProcessor<Mark<5>>()});
    t.Json("Plain", &Record::Plain, {.priority = 5, .postProcessor = PostProcessor<Failing>()});
}

// A member declared as a base class.
struct Reward {
    // The virtual destructor makes the class polymorphic, which the dynamic_cast and typeid checks
    // on parsed rewards depend on.
    virtual ~Reward() = default;
    int Amount = 0;
};
struct Coins final : Reward {
    std::string Currency = "gold";
};
struct Skin final : Reward {
    std::string SkinId;
};
inline void from_json(const nlohmann::json& j, Reward& r) { Corvid::Configs::ReadMember(j, "Amount", r.Amount); }
inline void from_json(const nlohmann::json& j, Coins& r) {
    // The cast selects the reader of the base class. Without it the call would pick this same
    // overload again and never end.
    from_json(j, static_cast<Reward&>(r));
    Corvid::Configs::ReadMember(j, "Currency", r.Currency);
}
inline void from_json(const nlohmann::json& j, Skin& r) {
    from_json(j, static_cast<Reward&>(r));
    Corvid::Configs::ReadMember(j, "SkinId", r.SkinId);
}
// The pointer parameter carries no value; it lets the table be found by the declared type through
// overload lookup. The table is built once, on first use. A class has to be added here, under the
// exact text used in "$type", before data can name it.
inline const Corvid::Configs::KnownTypes<Reward>& CorvidKnownTypes(Reward*) {
    static const auto types = Corvid::Configs::KnownTypes<Reward>()
                                  .Add<Coins>("BindingTest.Coins, Game.Test")
                                  .Add<Skin>("BindingTest.Skin, Game.Test");
    return types;
}

}  // namespace BindingTest

namespace {

using namespace ConfigsTesting;
using namespace BindingTest;
using Platform::LogCapture;

struct RecordingAnalytics final : IAnalyticsWrapper {
    std::vector<std::pair<std::string, EventParameters>> events;
    // When set, SendEvent throws before recording, so a failed send leaves nothing in the list.
    bool fail = false;
    void SendEvent(const std::string& name, const EventParameters& parameters) override {
        if (fail) throw std::runtime_error("analytics down");
        events.emplace_back(name, parameters);
    }
};

// Wires the real filling path over two in-memory tables. The members are declared in the order
// they depend on each other: the cache needs the extractor and the versions, the router needs the
// cache, and the applier needs the router. Moving one above what it uses would hand out a
// reference to an object not yet built.
struct FillFixture : ::testing::Test {
    TableProvider primary, secondary;
    RecordingAnalytics analytics;
    MetaExtractor extractor;
    // Reports an unchanged app, so no test here involves an upgrade to a new version.
    struct NoVersions final : IVersionProvider {
        AppVersion CurrentVersion() const override { return {}; }
        bool IsNewVersion() const override { return false; }
        AppVersion ParseVersionString(const std::string& t) const override { return VersionProvider::Parse(t); }
    } versions;
    ConfigCache cache{extractor, versions};
    ConfigAnalyticsRouter router{extractor, cache, analytics};
    // Reads the primary table directly at first. Tests about A/B tests or kept values point
    // Primary at the cache instead.
    BackedUpConfigApplier applier{&primary, &secondary, &router, &cache};
    Parser parser;
    ConfigTypeFiller filler{ConfigPropertyFillerFactory(applier, parser)};
    LogCapture log;

    void SetUp() override {
        // The cache sits on top of the primary table, so a test that reads through the cache still
        // supplies its values in primary.values.
        cache.SetProvider(&primary);
        cache.Initialize();
    }
    // Creates a new record on each call, so a second fill starts from the defaults and inherits
    // nothing from the first.
    std::shared_ptr<Record> Fill() {
        // The entry is copied out of a temporary collection, which is gone after this statement; a
        // reference would dangle.
        auto entry = AutoConfigurables().Add<Record>().Entries().front();
        auto record = entry.create();
        filler.Fill(record);
        // The record holds its object without its type. The cast is valid because the entry was
        // created for Record.
        return std::static_pointer_cast<Record>(record.object);
    }
};

TEST_F(FillFixture, MapsMembersByNameLeavingNullAndMissingAtDefaults) {
    // One value covers several rules at once: a member in another letter case, a null, an
    // enumeration by name, enumeration keys in a map, and an unknown member that is ignored.
    primary.values = {{"tuning", "{\"speed\": 3, \"Name\": null, \"Difficulty\": \"Hard\", \"Points\": {\"Hard\": 5, \"Easy\": 1},"
                                 " \"Steps\": [4, 5], \"Unknown\": true}"},
                      {"level_", "[1,2,3]"},
                      {"Plain", "4"}};
    auto record = Fill();
    EXPECT_EQ(record->Tuning.Speed, 3);            // member matched ignoring case
    EXPECT_EQ(record->Tuning.Name, "default");     // null leaves the default
    EXPECT_EQ(record->Tuning.Difficulty, Difficulty::Hard);
    EXPECT_EQ(record->Tuning.Steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(record->Tuning.Points, (std::map<Difficulty, int>{{Difficulty::Hard, 5}, {Difficulty::Easy, 1}}));
    EXPECT_EQ(record->Levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(record->Plain, 4);  // no key given: the property's own name
    // All three properties were read from the primary source, so the built-in one is not consulted
    // even once.
    EXPECT_EQ(secondary.reads, 0);

    // This value does not mention the speed, so it is 7 again instead of the 3 read before.
    primary.values = {{"tuning", "{\"Difficulty\": 1}"}, {"level_", "null"}, {"Plain", "4"}};
    record = Fill();
    EXPECT_EQ(record->Tuning.Difficulty, Difficulty::Hard);  // a number is read as well
    EXPECT_EQ(record->Tuning.Speed, 7);
}

// A value is taken whole from one source or the other: in the "Nightmare" row the bad difficulty
// rejects the primary text, and the speed comes from the built-in one. When both fail, the member
// keeps its default of 7.
TEST_F(FillFixture, FallsBackToTheBuiltInValueAndKeepsDefaultsWhenBothFail) {
    struct Case {
        const char* what;
        // No text means that the key is not put into that table at all, as opposed to being there
        // with bad content.
        std::optional<std::string> primaryText, secondaryText;
        int expectedSpeed;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"primary parses", "{\"Speed\": 1}", "{\"Speed\": 2}", 1, {}},
        {"bad primary JSON, built-in used", "{\"Speed\": ", "{\"Speed\": 2}", 2,
         {"Exception while applying primary config values for key tuning, mc: False:\r\n"}},
        {"a value of the wrong type, built-in used", "{\"Difficulty\": \"Nightmare\"}", "{\"Speed\": 2}", 2,
         {"Exception while applying primary config values for key tuning, mc: False:\r\n"}},
        {"missing from both, default kept", std::nullopt, std::nullopt, 7,
         {"Exception while applying secondary (!!!) config values for key tuning, mc: False:\r\n",
          "No such key in ConfigFetcher: tuning. The property will be unassigned."}},
        {"bad JSON in both, default kept", "[", "{", 7,
         {"Exception while applying secondary (!!!) config values for key tuning",
          "Failed to fill property with key \"tuning\". The property will be unassigned."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        primary.values.clear();
        secondary.values.clear();
        if (c.primaryText) primary.Set("tuning", *c.primaryText);
        if (c.secondaryText) secondary.Set("tuning", *c.secondaryText);
        // Cleared for each row, since a message left from the row before could satisfy the search
        // below.
        log.Clear();
        auto record = Fill();
        EXPECT_EQ(record->Tuning.Speed, c.expectedSpeed);
        for (auto& text : c.logged) EXPECT_TRUE(log.Contains(text)) << text;
        if (c.logged.empty()) {
            // The other two properties have no value in these cases and may log their own
            // failures, so the check is tied to the tuning key instead of expecting an empty log.
            EXPECT_FALSE(log.Contains("Exception while applying primary config values for key tuning"));
        }
    }
}

// The failing post-processor leaves no entry in the list, so it shows only through its log line.
// Tuning's entry and the record's own coming after it prove that the exception did not cut the run
// short.
TEST_F(FillFixture, PostProcessorsRunByDescendingPriorityThenTheRecord) {
    primary.values = {{"tuning", "{}"}, {"level_", "[]"}, {"Plain", "2"}};
    auto record = Fill();
    // Levels (5) before the failing Plain (5, declared later) before Tuning (1); the failure is logged.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Levels:5", "Tuning:1", "record"}));
    EXPECT_TRUE(log.Contains("post-processor broke"));
}

TEST_F(FillFixture, SendsTheAbTestEventForValuesThatNameATest) {
    // A value may begin with a _meta: block, directly followed by the value proper. The block is
    // split off before parsing, so the tuning text ends up as {"Speed": 9}.
    primary.values = {{"tuning", "_meta:{\"abTestName\":\"speed_test\",\"abVariant\":\"fast\"}{\"Speed\": 9}"},
                      {"level_", "_meta:{\"abTestName\":\"levels\",\"abVariant\":\"b\"}[1]"},
                      {"Plain", "3"}};
    // The record reads through the cache, as it does when the cache is enabled.
    applier.Primary = &cache;
    auto record = Fill();
    EXPECT_EQ(record->Tuning.Speed, 9);
    EXPECT_EQ(record->Levels, std::vector<int>{1});
    ASSERT_EQ(analytics.events.size(), 2u);  // "Plain" has no meta: no event
    // Values are applied in the order the table declares them, so tuning comes before level_,
    // although their post-processors run the other way round (5 before 1).
    EXPECT_EQ(analytics.events[0].first, "ab_test_config_applied");
    EXPECT_EQ(analytics.events[0].second,
              (EventParameters{{"config_name", "tuning"}, {"ab_test_name", "speed_test"}, {"variant", "fast"}}));
    EXPECT_EQ(analytics.events[1].second.at(0), (std::pair<std::string, std::string>{"config_name", "level_"}));

    Fill();  // every application sends again
    EXPECT_EQ(analytics.events.size(), 4u);
}

// The event belongs to applying the primary value, so an exception escaping from it would look
// like a bad value and bring in the built-in speed of 2. The speed of 9 and the untouched
// secondary source show that the failure is contained and merely logged.
TEST_F(FillFixture, AFailingAnalyticsServiceDoesNotSwapTheAppliedValue) {
    // All three keys have a primary value, because a missing one would send the applier to the
    // secondary source and spoil the count of its reads.
    primary.values = {{"tuning", "_meta:{\"abTestName\":\"t\",\"abVariant\":\"v\"}{\"Speed\": 9}"}, {"level_", "[]"}, {"Plain", "3"}};
    secondary.values = {{"tuning", "{\"Speed\": 2}"}};
    analytics.fail = true;
    applier.Primary = &cache;
    auto record = Fill();
    EXPECT_EQ(record->Tuning.Speed, 9);
    EXPECT_EQ(secondary.reads, 0);
    EXPECT_TRUE(log.Contains("Failed to send ab_test_config_applied for config tuning: analytics down"));
}

// The elements are shared pointers to the base class, which lets one list mix classes and hold
// null. An absent "Currency" keeps its default, as in any other record.
TEST(KnownTypes, TypeMemberChoosesFromTheClosedTableOnly) {
    Parser parser;
    auto rewards = parser.ParseJson<std::vector<std::shared_ptr<Reward>>>(
        R"([{"$type": "BindingTest.Skin, Game.Test", "Amount": 1, "SkinId": "red"},
            {"$type": "BindingTest.Coins, Game.Test", "Amount": 5},
            {"Amount": 2},
            null])");
    ASSERT_EQ(rewards.size(), 4u);
    auto* skin = dynamic_cast<Skin*>(rewards[0].get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->SkinId, "red");
    auto* coins = dynamic_cast<Coins*>(rewards[1].get());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Amount, 5);
    EXPECT_EQ(coins->Currency, "gold");
    // Bound to a reference first: typeid then reports the class of the object itself, which must
    // be exactly Reward and not a derived one.
    const Reward& plain = *rewards[2];
    EXPECT_EQ(typeid(plain), typeid(Reward));  // no "$type": the declared class
    EXPECT_EQ(rewards[3], nullptr);

    // A name that is not in the table and a "$type" that is not a text are both refused with the
    // same exception; neither falls back to the declared class.
    for (const char* text : {R"([{"$type": "std.filesystem.path, libstdc++"}])", R"([{"$type": 3}])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parser.ParseJson<std::vector<std::shared_ptr<Reward>>>(text), std::invalid_argument);
    }
}

TEST(AnalyticsWrapper, RecordsTheEventAsAJsonLineInTheDataFolder) {
    Testing::TempDir data;
    Platform::FirebaseAnalyticsService service(data.Path());
    AnalyticsWrapper wrapper(service);
    wrapper.SendEvent("ab_test_config_applied", {{"config_name", "score"}, {"ab_test_name", "t"}, {"variant", "b"}});
    wrapper.SendEvent("ab_test_config_applied", {{"config_name", "level_"}, {"ab_test_name", "t"}, {"variant", "a"}});
    // The file is read while the service is still alive, so each event must have reached the disk
    // by the time SendEvent returns.
    std::ifstream in(data.Path() / "analytics_firebase.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The ordered variant keeps members as they stand in the file. Plain json sorts them by name,
    // and the comparison of the dumped text would then fail.
    auto line = nlohmann::ordered_json::parse(first);
    EXPECT_EQ(line["name"], "ab_test_config_applied");
    EXPECT_EQ(line["parameters"].dump(), R"({"config_name":"score","ab_test_name":"t","variant":"b"})");
    EXPECT_EQ(nlohmann::json::parse(second)["parameters"]["config_name"], "level_");
}

// The same class is added twice, yet one record is left to configure. Two would mean that code
// reading the record might hold a different copy from the one being filled.
TEST(ConfigurableProvider, HoldsOneRecordPerClass) {
    AutoConfigurables records;
    records.Add<Record>().Add<Record>();
    ConfigurableProvider provider;
    for (auto& entry : records.Entries()) provider.AddObjectToConfigure(entry.create());
    EXPECT_EQ(provider.Configurables().size(), 1u);
}

}  // namespace

namespace BindingTest {

// One member for each place a number can land: an integer, a float, a list element, a map value
// and an enumeration.
struct Numbers {
    int Count = 0;
    float Scale = 0.0f;
    std::vector<int> Levels;
    std::map<BindingTest::Difficulty, int> Points;
    BindingTest::Difficulty Difficulty = Difficulty::Easy;
};
CORVID_CONFIG_JSON(Numbers, Count, Scale, Levels, Points, Difficulty)

}  // namespace BindingTest

namespace {

// Numbers from outside that do not fit their place are errors of that value, never a conversion.
TEST(ConfigNumbers, ANumberThatDoesNotFitIsAnErrorOfItsValue) {
    struct Case {
        const char* text;
        bool fits;
    };
    // The rows sit close to the limits. -2147483648 is the smallest 32-bit integer and fits, while
    // 2147483648 is one above the largest. 18446744073709551615 is the largest unsigned 64-bit
    // number and would become -1 if simply cast. For the float, 1e38 lies below its maximum of
    // about 3.4e38 and -1e39 lies outside.
    const Case cases[] = {
        {R"({"Count": 3, "Scale": 1e38, "Levels": [1, 2], "Points": {"Hard": -5}, "Difficulty": 1})", true},
        {R"({"Count": 3.0})", true},  // a whole number written as a fraction
        {R"({"Count": -2147483648})", true},
        {R"({"Count": 1e30})", false},
        {R"({"Count": 2147483648})", false},
        {R"({"Count": 5000000000})", false},
        {R"({"Count": 18446744073709551615})", false},
        {R"({"Count": 1e300})", false},
        {R"({"Count": 2.5})", false},
        {R"({"Scale": 1e300})", false},
        {R"({"Scale": -1e39})", false},
        {R"({"Levels": [1, 1e300]})", false},
        {R"({"Points": {"Hard": 1e20}})", false},
        {R"({"Difficulty": 7})", false},
        {R"({"Difficulty": -1})", false},
    };
    Parser parser;
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.fits) {
            EXPECT_NO_THROW(parser.ParseJson<Numbers>(c.text));
            continue;
        }
        try {
            parser.ParseJson<Numbers>(c.text);
            ADD_FAILURE() << "expected an error";
        } catch (const std::exception& e) {
            std::string what = e.what();
            // Two messages are possible because an enumeration looks its number up in a table, so
            // 7 fails as an unknown value and not as one that is too large.
            EXPECT_TRUE(what.find("does not fit") != std::string::npos || what.find("Unknown enumeration value") != std::string::npos)
                << what;
        }
    }
    // The table has already required this text to throw; here the point is the message, which must
    // start with the member's name even though the bad number is inside a list.
    try {
        parser.ParseJson<Numbers>(R"({"Levels": [1, 1e300]})");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Levels: the number 1e+300 does not fit a signed integer of its size");  // names the member
    }
    auto read = parser.ParseJson<Numbers>(cases[0].text);
    EXPECT_EQ(read.Count, 3);
    EXPECT_EQ(read.Points.at(Difficulty::Hard), -5);
    EXPECT_EQ(read.Difficulty, Difficulty::Hard);

    // The meta block and the cache file read their priority by the same rule.
    MetaExtractor extractor;
    EXPECT_THROW(extractor.SplitConfig(R"(_meta:{"priority": 1e30}{})"), std::invalid_argument);
    // Builds a damaged cache file from a valid one, so that the priority is the one thing wrong
    // with it.
    CacheSave save;
    save.configs.emplace_back("score", Config{ConfigMeta{}, "{}"});
    auto bytes = EncodeCacheFile(save);
    std::string text;
    // The encoded file uses two bytes per character, low byte first. The text is plain ASCII, so
    // taking every second byte yields it in an editable form.
    for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(static_cast<char>(bytes[i]));
    // 13 is the length of the text being replaced. If it were not found, replace would throw
    // out_of_range and the test would fail, instead of decoding an undamaged file.
    text.replace(text.find("\"priority\": 0"), 13, "\"priority\": 1e30");
    std::vector<unsigned char> damaged;
    // Puts the zero high byte back after each character, restoring the two-byte form.
    for (char ch : text) damaged.insert(damaged.end(), {static_cast<unsigned char>(ch), 0});
    // A damaged file is reported as a runtime_error, unlike the invalid_argument for a bad meta
    // block above.
    EXPECT_THROW(DecodeCacheFile(damaged), std::runtime_error);
}

// Deeply nested outside text is refused before any recursive reader sees it, and messages about a
// bad value quote only its beginning.
TEST(ConfigDepth, DeepTextIsRefusedAndBadValuesAreQuotedShort) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Parser parser;
    EXPECT_THROW(parser.ParseJson<std::vector<int>>(deep), std::runtime_error);
    MetaExtractor extractor;
    // The meta block is read by its own code before the value is, so it needs the same limit on
    // depth.
    EXPECT_THROW(extractor.SplitConfig("_meta:" + std::string(100000, '{') + std::string(100000, '}')), std::runtime_error);

    LogCapture log;
    ConfigFetcher fetcher;
    // Both keys start with "level_", so the combined value below is built from the two of them.
    // The deep one is left out and the other still comes through, giving "[1]" rather than an
    // error for the whole group.
    fetcher.SetDefault({{"level_deep", deep}, {"level_ok", "[1]"}});
    // A service that delivers nothing: the fetch is already complete, and there are no keys and no
    // values. The fetcher is left with the defaults set above, and the test has nothing to wait
    // for.
    struct Nothing final : IConfigServiceWrapper {
        Task<> FetchAsync() override { return Task<>::Completed(); }
        bool ApplyFetched() override { return true; }
        std::vector<std::string> GetKeys(const std::string&) override { return {}; }
        std::unique_ptr<IConfigValueWrapper> GetValue(const std::string&, const std::string&) override { return nullptr; }
        void LogExceptionDetails(std::exception_ptr) override {}
    };
    fetcher.SetServiceWrapper(std::make_unique<Nothing>());
    fetcher.StartFetching();
    EXPECT_EQ(fetcher.GetMultiConfigOf("level_"), "[1]");

    // The enumeration name is 1048576 characters long, so a message that quoted it in full would
    // far exceed the 200 allowed below.
    const std::string huge = "{\"Difficulty\": \"" + std::string(1 << 20, 'x') + "\"}";
    try {
        parser.ParseJson<Numbers>(huge);
        ADD_FAILURE() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u) << "the message quotes a short prefix only";
    }
    // The skipped deep value is 200000 characters long; this shows that it was not copied into a
    // log line either.
    for (auto& entry : log.Entries()) EXPECT_LT(entry.text.size(), 1000u);
}

}  // namespace

namespace BindingTest {

// A record that checks itself once filled: speeds above 100 and an empty level list do not play.
struct Checked {
    BindingTest::Tuning Tuning;
    // The default differs from the primary value [1] and the built-in value [5], so a test can
    // tell from the result where the levels came from.
    std::vector<int> Levels = {42};
    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<Checked>& t) {
        t.Json("Tuning", &Checked::Tuning, {.key = "tuning"});
        t.Json("Levels", &Checked::Levels, {.key = "level_", .multi = true});
    }
    // Throwing is how a record rejects its values. The check runs on the filled record as a whole,
    // so it can judge values that parsed correctly: a speed of 100 passes and 101 does not.
    void Validate() const {
        if (Tuning.Speed > 100) throw std::invalid_argument("too fast");
        if (Levels.empty()) throw std::invalid_argument("no levels");
    }
};

}  // namespace BindingTest

namespace {

// Rejection concerns the whole set. With a speed of 500, the valid levels [1] are discarded as
// well and the record ends with the built-in 2 and {5}. Where a property has no built-in value it
// returns to its default, hence {42} in the fourth row.
TEST_F(FillFixture, ARecordThatRejectsItsValuesIsFilledFromTheBuiltInOnesAndNothingIsKept) {
    struct Case {
        const char* what;
        std::string tuning, levels;  // primary values through the cache
        bool hasBuiltInLevels;
        int speed;
        std::vector<int> levelsAfter;
        // True if the primary values were accepted: they are then stored in the cache and the A/B
        // test they name is announced. Otherwise neither may happen.
        bool kept;
    };
    // Put before the tuning value so that each row using it names a test, which makes a wrongly
    // sent event visible.
    const std::string abTuning = "_meta:{\"abTestName\":\"fast\",\"abVariant\":\"b\"}";
    const Case cases[] = {
        {"a set that plays", abTuning + "{\"Speed\": 9}", "[1]", true, 9, {1}, true},
        {"one value breaks the set", abTuning + "{\"Speed\": 500}", "[1]", true, 2, {5}, false},
        {"the other value breaks it", abTuning + "{\"Speed\": 9}", "[]", true, 2, {5}, false},
        {"no built-in value: back to the default", abTuning + "{\"Speed\": 9}", "[]", false, 2, {42}, false},
        // Kept by an earlier launch, the source silent now: a kept value that breaks the set is dropped.
        {"a kept value breaks the set", "", "[1]", true, 2, {5}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        primary.values = {{"level_", c.levels}};
        if (!c.tuning.empty()) primary.Set("tuning", c.tuning);
        secondary.values = {{"tuning", "{\"Speed\": 2}"}};
        if (c.hasBuiltInLevels) secondary.Set("level_", "[5]");
        // Sets what an earlier launch left behind. The row without a primary tuning value starts
        // with a stored speed of 500, which the cache then supplies; the others start with an
        // empty save, which also wipes what the previous row stored.
        cache.Serialize(c.tuning.empty() ? CacheSave{{{"tuning", Config{ConfigMeta{}, "{\"Speed\": 500}"}}}} : CacheSave{});
        analytics.events.clear();
        log.Clear();
        applier.Primary = &cache;
        auto record = AutoConfigurables().Add<Checked>().Entries().front().create();
        // Filling, validating and any refill from the built-in values happen within this one call.
        filler.Fill(record);
        auto& filled = *std::static_pointer_cast<Checked>(record.object);
        EXPECT_EQ(filled.Tuning.Speed, c.speed);
        EXPECT_EQ(filled.Levels, c.levelsAfter);
        // An accepted set leaves two entries, tuning and level_. After a rejection nothing
        // remains, so the next launch does not meet the same bad values again.
        EXPECT_EQ(cache.Deserialize().configs.size(), c.kept ? 2u : 0u);
        // At most one event is due, since only the tuning value names a test. The zero for
        // rejected sets means that sending has to wait until the record has accepted its values.
        EXPECT_EQ(analytics.events.size(), c.kept ? 1u : 0u);  // the rejected value's test is not named
        EXPECT_EQ(log.Contains("rejected its values"), !c.kept);
    }
}

}  // namespace
