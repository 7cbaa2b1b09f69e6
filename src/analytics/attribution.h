#pragma once
// Install attribution: the conversion data the attribution service delivers, read into a record,
// and turned into app-measurement events and user properties.
//
// Trust model: the data comes from outside. Every member may be missing, null, or of another JSON
// kind than expected (numbers as texts, texts as numbers); a member that cannot be read as its
// kind fails the whole record, which the reporter logs and drops.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {
class AppsFlyerService;
class FirebaseAnalyticsService;
}  // namespace Platform

namespace Corvid::Analytics {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

struct AfAttributionData {
    std::optional<DateTime> ClickTime;       // "click_time"
    std::optional<DateTime> InstallTime;     // "install_time"
    std::optional<std::string> AfStatus;     // "af_status"
    std::optional<std::string> ClickId;      // "click_id"
    std::optional<float> CostCentsUsd;       // "cost_cents_USD"
    bool IsFirstLaunch = false;              // "is_first_launch"
    std::optional<std::string> AfR;          // "af_r"
    std::optional<std::string> Campaign;     // "campaign"
    std::optional<std::string> CampaignID;   // "campaign_id"
    std::optional<std::string> MediaSource;  // "media_source"
    std::optional<std::int64_t> Timestamp;   // "Timestamp", matched by name in any case
    std::optional<std::string> AfClickLookback;  // "af_click_lookback"
    std::optional<float> OrigCost;           // "orig_cost"
    std::optional<std::string> AdGroupID;    // "adgroup_id"
    std::optional<std::string> Adset;        // "Adset", matched by name in any case
    std::optional<std::string> AdsetID;      // "adset_id"
    std::optional<std::string> Cpi;          // "af_cpi"
    std::optional<std::string> AfChannel;    // "af_channel"
};

// Throws std::runtime_error naming the member that cannot be read.
AfAttributionData ReadAttributionData(const std::string& json);

// "ClickTime: …, InstallTime: …, AfStatus: …, ClickId: …, CostCentsUsd: …, IsFirstLaunch: …, AfR: …,
// Campaign: …, MediaSource: …, Timestamp: …, AfClickLookback: …, OrigCost: …"; absent values are empty.
std::string ToString(const AfAttributionData& data);

// The campaign's category: the fourth "|" part of a "0|…" name in lower case, a bracketed
// install/purch/value keyword, the text of a fourth bracketed part, else "other".
std::string CampaignCategory(const std::string& campaign);

// What the attribution callbacks do with conversion data: never throws, every failure is logged.
class AttributionReporter {
public:
    AttributionReporter(Platform::AppsFlyerService& appsFlyer, Platform::FirebaseAnalyticsService& firebase)
        : appsFlyer(appsFlyer), firebase(firebase) {}
    void OnConversionData(const std::string& json);

private:
    Platform::AppsFlyerService& appsFlyer;
    Platform::FirebaseAnalyticsService& firebase;
};

}  // namespace Corvid::Analytics
