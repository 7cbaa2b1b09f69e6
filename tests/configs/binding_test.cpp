// Filling config records: the JSON mapping, primary and secondary sources, post-processors and the
// A/B-test event.

#include <gtest/gtest.h>

#include <fstream>

#include "fakes.h"
#include "platform/services/analytics_stub.h"
#include "support/harness.h"

namespace BindingTest {

enum class Difficulty { Easy, Hard };
CORVID_CONFIG_ENUM(Difficulty, {Difficulty::Easy, "Easy"}, {Difficulty::Hard, "Hard"})

struct Tuning {
    int Speed = 7;
    std::string Name = "default";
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

    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<Record>& t);
    void PostProcess() { calls.push_back("record"); }
};

template <int Id>
struct Mark final : Corvid::Configs::IConfigPostProcessor {
    void Process(Corvid::Configs::ConfigRecordRef record, const Corvid::Configs::ConfigPropertyInfo& property) override {
        record.As<Record>().calls.push_back(property.name + ":" + std::to_string(Id));
    }
};

struct Failing final : Corvid::Configs::IConfigPostProcessor {
    void Process(Corvid::Configs::ConfigRecordRef, const Corvid::Configs::ConfigPropertyInfo&) override {
        throw std::runtime_error("post-processor broke");
    }
};

void Record::DescribeConfig(Corvid::Configs::ConfigPropertyTable<Record>& t) {
    using Corvid::Configs::PostProcessor;
    t.Json("Tuning", &Record::Tuning, {.key = "tuning", .priority = 1, .postProcessor = PostProcessor<Mark<1>>()});
    t.Json("Levels", &Record::Levels, {.key = "level_", .multi = true, .priority = 5, .postProcessor = PostProcessor<Mark<5>>()});
    t.Json("Plain", &Record::Plain, {.priority = 5, .postProcessor = PostProcessor<Failing>()});
}

// A member declared as a base class.
struct Reward {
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
    from_json(j, static_cast<Reward&>(r));
    Corvid::Configs::ReadMember(j, "Currency", r.Currency);
}
inline void from_json(const nlohmann::json& j, Skin& r) {
    from_json(j, static_cast<Reward&>(r));
    Corvid::Configs::ReadMember(j, "SkinId", r.SkinId);
}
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
    bool fail = false;
    void SendEvent(const std::string& name, const EventParameters& parameters) override {
        if (fail) throw std::runtime_error("analytics down");
        events.emplace_back(name, parameters);
    }
};

struct FillFixture : ::testing::Test {
    TableProvider primary, secondary;
    RecordingAnalytics analytics;
    MetaExtractor extractor;
    struct NoVersions final : IVersionProvider {
        AppVersion CurrentVersion() const override { return {}; }
        bool IsNewVersion() const override { return false; }
        AppVersion ParseVersionString(const std::string& t) const override { return VersionProvider::Parse(t); }
    } versions;
    ConfigCache cache{extractor, versions};
    ConfigAnalyticsRouter router{extractor, cache, analytics};
    BackedUpConfigApplier applier{&primary, &secondary, &router, &cache};
    Parser parser;
    ConfigTypeFiller filler{ConfigPropertyFillerFactory(applier, parser)};
    LogCapture log;

    void SetUp() override {
        cache.SetProvider(&primary);
        cache.Initialize();
    }
    std::shared_ptr<Record> Fill() {
        auto entry = AutoConfigurables().Add<Record>().Entries().front();
        auto record = entry.create();
        filler.Fill(record);
        return std::static_pointer_cast<Record>(record.object);
    }
};

TEST_F(FillFixture, MapsMembersByNameLeavingNullAndMissingAtDefaults) {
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
    EXPECT_EQ(secondary.reads, 0);

    primary.values = {{"tuning", "{\"Difficulty\": 1}"}, {"level_", "null"}, {"Plain", "4"}};
    record = Fill();
    EXPECT_EQ(record->Tuning.Difficulty, Difficulty::Hard);  // a number is read as well
    EXPECT_EQ(record->Tuning.Speed, 7);
}

TEST_F(FillFixture, FallsBackToTheBuiltInValueAndKeepsDefaultsWhenBothFail) {
    struct Case {
        const char* what;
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
        log.Clear();
        auto record = Fill();
        EXPECT_EQ(record->Tuning.Speed, c.expectedSpeed);
        for (auto& text : c.logged) EXPECT_TRUE(log.Contains(text)) << text;
        if (c.logged.empty()) {
            EXPECT_FALSE(log.Contains("Exception while applying primary config values for key tuning"));
        }
    }
}

TEST_F(FillFixture, PostProcessorsRunByDescendingPriorityThenTheRecord) {
    primary.values = {{"tuning", "{}"}, {"level_", "[]"}, {"Plain", "2"}};
    auto record = Fill();
    // Levels (5) before the failing Plain (5, declared later) before Tuning (1); the failure is logged.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Levels:5", "Tuning:1", "record"}));
    EXPECT_TRUE(log.Contains("post-processor broke"));
}

TEST_F(FillFixture, SendsTheAbTestEventForValuesThatNameATest) {
    primary.values = {{"tuning", "_meta:{\"abTestName\":\"speed_test\",\"abVariant\":\"fast\"}{\"Speed\": 9}"},
                      {"level_", "_meta:{\"abTestName\":\"levels\",\"abVariant\":\"b\"}[1]"},
                      {"Plain", "3"}};
    // The record reads through the cache, as it does when the cache is enabled.
    applier.Primary = &cache;
    auto record = Fill();
    EXPECT_EQ(record->Tuning.Speed, 9);
    EXPECT_EQ(record->Levels, std::vector<int>{1});
    ASSERT_EQ(analytics.events.size(), 2u);  // "Plain" has no meta: no event
    EXPECT_EQ(analytics.events[0].first, "ab_test_config_applied");
    EXPECT_EQ(analytics.events[0].second,
              (EventParameters{{"config_name", "tuning"}, {"ab_test_name", "speed_test"}, {"variant", "fast"}}));
    EXPECT_EQ(analytics.events[1].second.at(0), (std::pair<std::string, std::string>{"config_name", "level_"}));

    Fill();  // every application sends again
    EXPECT_EQ(analytics.events.size(), 4u);
}

TEST_F(FillFixture, AFailingAnalyticsServiceDoesNotSwapTheAppliedValue) {
    primary.values = {{"tuning", "_meta:{\"abTestName\":\"t\",\"abVariant\":\"v\"}{\"Speed\": 9}"}, {"level_", "[]"}, {"Plain", "3"}};
    secondary.values = {{"tuning", "{\"Speed\": 2}"}};
    analytics.fail = true;
    applier.Primary = &cache;
    auto record = Fill();
    EXPECT_EQ(record->Tuning.Speed, 9);
    EXPECT_EQ(secondary.reads, 0);
    EXPECT_TRUE(log.Contains("Failed to send ab_test_config_applied for config tuning: analytics down"));
}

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
    const Reward& plain = *rewards[2];
    EXPECT_EQ(typeid(plain), typeid(Reward));  // no "$type": the declared class
    EXPECT_EQ(rewards[3], nullptr);

    for (const char* text : {R"([{"$type": "std.filesystem.path, libstdc++"}])", R"([{"$type": 3}])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parser.ParseJson<std::vector<std::shared_ptr<Reward>>>(text), std::invalid_argument);
    }
}

TEST(AnalyticsWrapper, RecordsTheEventAsAJsonLineInTheDataFolder) {
    Testing::TempDir data;
    Platform::AnalyticsStub stub(data.Path());
    AnalyticsWrapper wrapper(stub);
    wrapper.SendEvent("ab_test_config_applied", {{"config_name", "score"}, {"ab_test_name", "t"}, {"variant", "b"}});
    wrapper.SendEvent("ab_test_config_applied", {{"config_name", "level_"}, {"ab_test_name", "t"}, {"variant", "a"}});
    std::ifstream in(data.Path() / "analytics_events.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"service":"Firebase","event":"ab_test_config_applied","parameters":{"config_name":"score","ab_test_name":"t","variant":"b"}})");
    EXPECT_NE(second.find(R"("config_name":"level_")"), std::string::npos);
}

TEST(ConfigurableProvider, HoldsOneRecordPerClass) {
    AutoConfigurables records;
    records.Add<Record>().Add<Record>();
    ConfigurableProvider provider;
    for (auto& entry : records.Entries()) provider.AddObjectToConfigure(entry.create());
    EXPECT_EQ(provider.Configurables().size(), 1u);
}

}  // namespace
