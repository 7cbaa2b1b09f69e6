// Install attribution: the conversion data read from outside JSON, the events and user properties
// it becomes, its text form and the campaign categories.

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

// Two name shapes give a category. A name starting with "0|" is split at the bars, and its fourth
// part is lowered, so "Puzzle" becomes "puzzle". Otherwise a bracketed keyword decides, and
// failing that the fourth bracketed text, which keeps its case: "Arcade" stays "Arcade". An empty
// fourth bracket gives an empty category, not "other".
TEST(CampaignCategory, ComesFromTheNameShape) {
    struct Case {
        const char* campaign;
        const char* category;
    };
    const Case cases[] = {
        {"0|us|tier1|Puzzle|v2", "puzzle"},           // five parts: the fourth, lower case
        {"0|us|PUZZLE", "other"},                      // three parts only
        {"0|", "other"},
        {"spring [Install_US] sale", "install"},       // the keyword in any case
        {"[INSTALLS]", "install"},
        {"[purchase] x", "purch"},
        {"x [Value-7]", "value"},
        {"[a] [b] [c] [Arcade]", "Arcade"},            // four bracketed parts: the fourth's text
        {"[a][b][c][]", ""},
        {"[a] [b] [c]", "other"},                      // three are not enough
        {"plain name", "other"},
        {"", "other"},
        {"[install", "other"},                         // an unclosed bracket is no keyword
        {"1|a|b|c|d", "other"},                        // only "0|" names split
    };
    for (auto& c : cases) EXPECT_EQ(CampaignCategory(c.campaign), c.category) << c.campaign;
}

// The conversion data of a paid first install, with the kinds the service really mixes: numbers as
// texts, members matched by name in another case, nulls.
const char* PaidInstall = R"({
    "af_status": "Non-organic", "media_source": "ads_net", "campaign": "0|us|t1|Casual|x",
    "campaign_id": 123456, "cost_cents_USD": "250", "orig_cost": 2.5, "is_first_launch": true,
    "click_time": "2026-12-20 10:11:12.345", "install_time": "2026-12-20T10:15:00Z",
    "click_id": "c-1", "af_r": null, "timestamp": "1766225712", "af_click_lookback": "7d",
    "adgroup_id": "g-1", "adset": "set A", "adset_id": "s-1", "af_cpi": "0.3", "af_channel": "video"
})";

// The order of the members matters: the folder exists before the services that get its path, and
// the services before the reporter that is built on them. Destruction runs the other way round.
struct Reporter {
    Testing::TempDir data;
    Platform::FirebaseAnalyticsService firebase{data.Path()};
    Platform::AppsFlyerService appsFlyer{data.Path()};
    AttributionReporter reporter{appsFlyer, firebase};
    // Reads the Firebase journal back from disk, so the tests compare what was really written, in
    // the order it was written.
    std::vector<std::string> Recorded() { return Events(firebase.Journal().FilePath()); }
};

TEST(Attribution, APaidFirstInstallBecomesEventsAndUserProperties) {
    Reporter r;
    LogCapture log;
    r.reporter.OnConversionData(PaidInstall);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts(LogLevel::Error));
    // The whole list is compared, so order counts as well as content: two events, eleven
    // properties, then the category. The cost "250" arrives as text, becomes the number 250.0 in
    // the event and is the text "250" in the property; the numeric campaign_id 123456 becomes text
    // too.
    const std::vector<std::string> expected{
        R"(af_first_open {"campaign":"0|us|t1|Casual|x","source":"ads_net","status":"Non-organic","cost_cents_usd":250.0,"orig_cost":2.5})",
        R"(campaign_details {"campaign":"0|us|t1|Casual|x","source":"ads_net"})",
        R"(set_user_property {"af_campaign":"0|us|t1|Casual|x"})",
        R"(set_user_property {"af_campaign_id":"123456"})",
        R"(set_user_property {"af_cost_cents":"250"})",
        R"(set_user_property {"af_orig_cost":"2.5"})",
        R"(set_user_property {"af_media_source":"ads_net"})",
        R"(set_user_property {"af_status":"Non-organic"})",
        R"(set_user_property {"af_adgroup_id":"g-1"})",
        R"(set_user_property {"af_adset":"set A"})",
        R"(set_user_property {"af_adset_id":"s-1"})",
        R"(set_user_property {"af_cpi":"0.3"})",
        R"(set_user_property {"af_channel":"video"})",
        R"(set_user_property {"af_category":"casual"})",
    };
    EXPECT_EQ(r.Recorded(), expected);
    EXPECT_EQ(r.firebase.UserProperty("af_category"), "casual");
    // In the text form the times lose their fraction and zone, 10:11:12.345 becoming 10:11:12, and
    // the null af_r leaves an empty place.
    EXPECT_TRUE(log.Contains(
        "ClickTime: 2026-12-20 10:11:12, InstallTime: 2026-12-20 10:15:00, AfStatus: Non-organic, ClickId: c-1, "
        "CostCentsUsd: 250, IsFirstLaunch: True, AfR: , Campaign: 0|us|t1|Casual|x, MediaSource: ads_net, "
        "Timestamp: 1766225712, AfClickLookback: 7d, OrigCost: 2.5"));
}

TEST(Attribution, ALaterLaunchSetsThePropertiesButNoFirstOpenNorCategory) {
    Reporter r;
    // This campaign would give the category "Arcade", so the missing af_category below comes from
    // is_first_launch being false and not from the name.
    r.reporter.OnConversionData(R"({"af_status": "Non-organic", "campaign": "[a] [b] [c] [Arcade]", "is_first_launch": false})");
    const auto recorded = r.Recorded();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), R"(campaign_details {"campaign":"[a] [b] [c] [Arcade]","source":""})");
    for (auto& e : recorded) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the event name.
        EXPECT_EQ(e.rfind("af_first_open", 0), std::string::npos);
        EXPECT_EQ(e.find("af_category"), std::string::npos);
    }
    // Fields absent from the data are still sent, as empty texts. That differs from a property
    // never set, which the organic test below sees as no value.
    EXPECT_EQ(r.firebase.UserProperty("af_media_source"), "");
    EXPECT_EQ(r.firebase.UserProperty("af_cost_cents"), "");
}

TEST(Attribution, AnOrganicFirstLaunchHasNoCampaignEvent) {
    Reporter r;
    // The launch flag is given as text here and must count the same as a JSON true.
    r.reporter.OnConversionData(R"({"af_status": "Organic", "is_first_launch": "true"})");
    auto recorded = r.Recorded();
    ASSERT_EQ(recorded.size(), 12u);  // the first open and eleven properties
    // Absent costs become 0.0 in the event, while absent texts become empty ones.
    EXPECT_EQ(recorded[0], R"(af_first_open {"campaign":"","source":"","status":"Organic","cost_cents_usd":0.0,"orig_cost":0.0})");
    EXPECT_EQ(recorded[1], R"(set_user_property {"af_campaign":""})");
    EXPECT_FALSE(r.firebase.UserProperty("af_category"));
}

TEST(Attribution, UnreadableDataIsLoggedAndSendsNothing) {
    // Apart from the first two, each case is a first launch with a single bad field, so it would
    // send events if that field were merely ignored. "2026-02-30" has the right shape but is no
    // real day, and "[1, 2]" is valid JSON but no object.
    const char* cases[] = {
        "not json",
        "[1, 2]",
        R"({"is_first_launch": true, "cost_cents_USD": "lots"})",
        R"({"is_first_launch": true, "timestamp": 1.5})",
        R"({"is_first_launch": "maybe"})",
        R"({"is_first_launch": true, "click_time": "yesterday"})",
        R"({"is_first_launch": true, "install_time": "2026-02-30 10:00:00"})",
        R"({"is_first_launch": true, "campaign": {"name": "x"}})",
    };
    for (auto* data : cases) {
        SCOPED_TRACE(data);
        // A new reporter and log capture for each case keep the counts of zero events and one
        // error from mixing between cases.
        Reporter r;
        LogCapture log;
        r.reporter.OnConversionData(data);
        EXPECT_TRUE(r.Recorded().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    Reporter deep;
    LogCapture log;
    // The brackets balance, so only the depth of 100000 is unusual. A reader that recursed once
    // per level could exhaust the stack; here it must end in one logged error.
    deep.reporter.OnConversionData(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Attribution, TheServicesCallbacksReachTheReporterThroughTheListener) {
    Testing::TestEngine test;
    Platform::FirebaseAnalyticsService firebase(test.DataPath());
    Platform::AppsFlyerService appsFlyer(test.DataPath());
    auto& object = test.Engine().Scenes().Persistent().CreateObject("AppsFlyerObject");
    auto& callbacks = object.AddComponent<AppsFlyerTrackerCallbacks>(appsFlyer, firebase);
    // Life() is passed along with the plain pointer, which alone couldn't tell the service that
    // the object behind it has been destroyed.
    appsFlyer.InitSdk("k", "", &callbacks, callbacks.Life());
    appsFlyer.DeliverConversionData(R"({"campaign": "c", "is_first_launch": false})");
    EXPECT_EQ(firebase.UserProperty("af_campaign"), "c");
    // Once the object is gone the service no longer calls it.
    object.Destroy();
    // The second delivery comes after a full step, so the test says nothing about one arriving
    // between Destroy and that step.
    test.Step();
    appsFlyer.DeliverConversionData(R"({"campaign": "d", "is_first_launch": false})");
    EXPECT_EQ(firebase.UserProperty("af_campaign"), "c");
}

}  // namespace
