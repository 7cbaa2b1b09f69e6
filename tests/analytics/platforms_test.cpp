// The platform adapters over the services' stand-ins: what each service receives for an event,
// read back from its journal, and the development log's text.

#include <gtest/gtest.h>

#include "analytics/analytics.h"
#include "journal_reader.h"
#include "platform/log.h"
#include "platform/services.h"
#include "support/harness.h"

namespace {

using namespace Corvid::Analytics;
using AnalyticsTest::Events;
using Platform::LogCapture;
using Platform::LogLevel;

TEST(EventValues, TextFormIsTheSameWhateverTheLocale) {
    struct Case {
        EventValue value;
        const char* text;
    };
    const Case cases[] = {
        {EventValue{std::int32_t{-3}}, "-3"},
        {EventValue{std::int64_t{9000000000}}, "9000000000"},
        {EventValue{0.1f}, "0.1"},
        {EventValue{100.0}, "100"},
        {EventValue{2.5}, "2.5"},
        {EventValue{Decimal{19.99}}, "19.99"},
        {EventValue{true}, "True"},
        {EventValue{false}, "False"},
        {EventValue{EnumValue{"Watched"}}, "Watched"},
        {EventValue{"level_1"}, "level_1"},
    };
    for (auto& c : cases) EXPECT_EQ(ToText(c.value), c.text);
}

// The fractions used here are exact in binary, so the journal's text can be compared literally.
// The 64-bit value is 1 shifted by 40, or 1099511627776, which a 32-bit conversion would lose.
TEST(FirebasePlatform, ConvertsEachKindToTheServicesParameterKinds) {
    Testing::TempDir data;
    Platform::FirebaseAnalyticsService service(data.Path());
    FirebaseAnalyticsPlatform platform(service);
    platform.TrackGameEvent("kinds", {{"i32", 7},
                                      {"i64", std::int64_t{1} << 40},
                                      {"f", 1.5f},
                                      {"d", 0.25},
                                      {"dec", Decimal{2.75}},
                                      {"s", "text"},
                                      {"yes", true},
                                      {"no", false},
                                      {"result", EnumValue{"Clicked"}}});
    platform.TrackGameEvent("plain");
    // Integers stay integers, every fraction is a double, booleans and names become texts.
    EXPECT_EQ(Events(service.Journal().FilePath()),
              (std::vector<std::string>{
                  R"(kinds {"i32":7,"i64":1099511627776,"f":1.5,"d":0.25,"dec":2.75,"s":"text","yes":"True","no":"False","result":"Clicked"})",
                  "plain {}"}));
    // The journal's text cannot show whether 1.5 was held as a float or a double, or 7 in 32 or 64
    // bits, so the converted variants are inspected directly.
    auto converted = ToFirebaseParameters({{"f", 1.5f}, {"i", 7}});
    EXPECT_TRUE(std::holds_alternative<double>(converted[0].value));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(converted[1].value));
}

// Numbers and booleans reach this service as quoted texts, unlike in the other adapters' journals.
// TotalSeconds is dropped both with and without parameters, so neither call appears in the
// expected list.
TEST(AppsFlyerPlatform, SendsTextsAndNeverTotalSeconds) {
    Testing::TempDir data;
    Platform::AppsFlyerService service(data.Path());
    AppsFlyerPlatform platform(service);
    platform.TrackGameEvent("before_start");  // the service sends nothing before it starts
    // Sending needs both calls in this order. The event tracked before them is dropped rather than
    // queued, since it is absent from the journal even after the start.
    service.InitSdk("key", "id", nullptr, {});
    service.StartSdk();
    platform.TrackGameEvent("TotalSeconds");
    platform.TrackGameEvent("TotalSeconds", {{"seconds", 12.5f}});
    platform.TrackGameEvent("level_start");
    platform.TrackGameEvent("level_finish", {{"level_number", 4}, {"time", 12.5f}, {"level_random", false}});
    // A purchase is turned into the af_purchase event with a fixed quantity of 1. The third
    // argument becomes the content type and the fourth the content id, so swapping them would go
    // unnoticed by the compiler.
    platform.TrackBusinessEvent("EUR", 4.99, "pack", "coins_100", "r-1");
    EXPECT_EQ(Events(service.Journal().FilePath()),
              (std::vector<std::string>{
                  "level_start {}",
                  R"(level_finish {"level_number":"4","time":"12.5","level_random":"False"})",
                  R"(af_purchase {"af_currency":"EUR","af_revenue":"4.99","af_quantity":"1","af_content_type":"pack","af_content_id":"coins_100","af_receipt_id":"r-1"})"}));
    // The currency is also set on the service itself, besides being sent with the event.
    EXPECT_EQ(service.CurrencyCode(), "EUR");
}

// Events wait in the service's buffer until one from the flush list arrives. The settings here
// name no such list, so level_start is flushed because it is among the defaults.
TEST(AppMetricaPlatform, LogsPlainEventsAndFlushesTheListedOnesAtOnce) {
    Testing::TempDir data;
    Platform::AppMetricaService service(data.Path());
    AppMetricaSettings settings;
    settings.ApiKey = "secret-api-key";
    AppMetricaAnalyticsPlatform platform(service, settings);
    // The capture starts before Initialize so that anything logged during activation is also
    // searched for the key at the end.
    LogCapture log;
    platform.Initialize();
    ASSERT_TRUE(service.IsActivated());

    platform.TrackGameEvent("opened");
    platform.TrackGameEvent("video_ads_available", {{"ad_type", "interstitial"}, {"connection", true}});
    // An event without parameters is logged and one with parameters is not, hence a single line
    // after two events.
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"AppMetrica report event opened"});
    EXPECT_TRUE(Events(service.Journal().FilePath()).empty());  // still in the service's buffer

    platform.TrackGameEvent("level_start", {{"level_number", 1}});
    // The flush writes out the whole buffer, so the two earlier events appear as well, in the
    // order they were tracked.
    EXPECT_EQ(Events(service.Journal().FilePath()),
              (std::vector<std::string>{"opened {}", R"(video_ads_available {"ad_type":"interstitial","connection":true})",
                                        R"(level_start {"level_number":1})"}));
    for (auto& line : log.Entries()) EXPECT_EQ(line.text.find("secret-api-key"), std::string::npos) << line.text;
}

// A list in the settings replaces the defaults instead of adding to them: naming "FPS" leaves that
// one entry, and level_start would then no longer cause a flush.
TEST(AppMetricaSettings, ListsTheDefaultFlushEventsWhenTheAssetNamesNone) {
    auto settings = nlohmann::json::parse(R"({"ApiKey": "k"})").get<AppMetricaSettings>();
    EXPECT_EQ(settings.FlushEvents, (std::vector<std::string>{"level_start", "level_finish", "tutorial"}));
    settings = nlohmann::json::parse(R"({"ApiKey": "k", "FlushEvents": ["FPS"]})").get<AppMetricaSettings>();
    EXPECT_EQ(settings.FlushEvents, std::vector<std::string>{"FPS"});
}

// Events tracked before Init are lost, not held back: neither "dropped" event shows up once the
// service is initialised. Integers stay numbers here, while enumeration names become texts.
TEST(FacebookPlatform, SendsOnlyWhileTheServiceIsInitialised) {
    Testing::TempDir data;
    Platform::FacebookService service(data.Path());
    FacebookPlatform platform(service);
    platform.TrackGameEvent("dropped");
    platform.TrackGameEvent("dropped", {{"level", 1}});
    service.Init("1", nullptr);
    platform.TrackGameEvent("LevelStarted", {{"level", 1}, {"result", EnumValue{"Watched"}}});
    platform.TrackGameEvent("plain");
    EXPECT_EQ(Events(service.Journal().FilePath()),
              (std::vector<std::string>{R"(LevelStarted {"level":1,"result":"Watched"})", "plain {}"}));
}

// The colon and the parenthesised list appear only when there are parameters. Each value is
// written in quotes in its text form, so 3 becomes '3' and 1.5f becomes '1.5'.
TEST(DebugLogPlatform, WritesTheEventAndItsPairsInGreen) {
    DebugLogAnalyticsPlatform platform;
    LogCapture log;
    platform.TrackGameEvent("LevelStarted");
    platform.TrackGameEvent("LevelEnded", {{"level", 3}, {"result", "win"}, {"playTime", 1.5f}});
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{
                  "Debug Analytics: <color=green>LevelStarted</color>",
                  "Debug Analytics: <color=green>LevelEnded: ('level' = '3','result' = 'win','playTime' = '1.5')</color>"}));
}

}  // namespace
