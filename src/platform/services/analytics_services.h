#pragma once
// Stand-ins for the outside analytics services. Each keeps what it was asked to send in its own
// journal in the data folder ("analytics_<service>.jsonl", see event_journal.h) and writes one debug
// log line per event. Keys and tokens they are given stay in memory: none is logged or recorded.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/event_journal.h"
#include "platform/util/lifetime.h"

namespace Platform {

// The app-measurement service: typed event parameters and user properties.
class FirebaseAnalyticsService {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    struct Parameter {
        std::string name;
        Value value;
    };
    // The service's standard names.
    static constexpr const char* EventAppOpen = "app_open";
    static constexpr const char* EventCampaignDetails = "campaign_details";
    static constexpr const char* ParameterCampaign = "campaign";
    static constexpr const char* ParameterSource = "source";
    static constexpr const char* FileName = "analytics_firebase.jsonl";

    explicit FirebaseAnalyticsService(const std::filesystem::path& dataFolder) : journal(dataFolder / FileName) {}

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    // Recorded as a "set_user_property" line whose one parameter is the property.
    void SetUserProperty(const std::string& name, const std::string& value);
    std::optional<std::string> UserProperty(const std::string& name) const;
    const EventJournal& Journal() const { return journal; }

private:
    EventJournal journal;
    std::map<std::string, std::string> userProperties;
};

// What the attribution service calls back with.
class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The install-attribution service: text-valued events, and the install's conversion data once started.
class AppsFlyerService {
public:
    static constexpr const char* FileName = "analytics_appsflyer.jsonl";
    static constexpr const char* InstallMarker = "appsflyer_install";  // the first start leaves it

    explicit AppsFlyerService(std::filesystem::path dataFolder)
        : dataFolder(dataFolder), journal(dataFolder / FileName) {}

    void SetIsDebug(bool value) { isDebug = value; }
    bool IsDebug() const { return isDebug; }
    // `listenerLife`: the listener is called only while it lives (it may go before the service, or after).
    void InitSdk(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* listener,
                 Lifetime::Token listenerLife);
    // Answers the install's conversion data to the listener: organic, first launch until the install
    // marker exists. Does nothing before InitSdk.
    void StartSdk();
    bool IsStarted() const { return started; }
    // Recorded only once started, as the real service sends nothing before.
    void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
    void SetCurrencyCode(const std::string& code) { currencyCode = code; }
    const std::string& CurrencyCode() const { return currencyCode; }
    // The service's own log, written only with debug logging on.
    void AfLog(const std::string& method, const std::string& text) const;
    // What the attribution server answers; the stand-in's start calls it, tests call it with their own.
    void DeliverConversionData(const std::string& conversionData);
    const EventJournal& Journal() const { return journal; }

private:
    std::filesystem::path dataFolder;
    EventJournal journal;
    std::string devKey;  // never logged
    std::string appId;
    IAppsFlyerConversionData* listener = nullptr;
    Lifetime::Token listenerLife;
    std::string currencyCode;
    bool isDebug = false;
    bool started = false;
};

// The mobile-analytics service: events are buffered and written when the buffer is sent, when it
// is full, and when the service ends.
class AppMetricaService {
public:
    static constexpr const char* FileName = "analytics_appmetrica.jsonl";
    static constexpr std::size_t BufferLimit = 20;

    explicit AppMetricaService(const std::filesystem::path& dataFolder) : journal(dataFolder / FileName) {}
    ~AppMetricaService();

    void Activate(const std::string& apiKey);
    bool IsActivated() const { return !apiKey.empty(); }
    // Dropped before activation, as the real service refuses them.
    void ReportEvent(const std::string& name);
    void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters);
    void ReportRevenue(double amount, const std::string& currency);
    void SendEventsBuffer();
    std::size_t Buffered() const { return buffer.size(); }
    const EventJournal& Journal() const { return journal; }

private:
    void Buffer(const std::string& name, nlohmann::ordered_json parameters);

    EventJournal journal;
    std::string apiKey;  // never logged
    std::vector<std::pair<std::string, nlohmann::ordered_json>> buffer;
};

// The social app-events service. Initialising completes at once; a desktop has no logged-in user,
// so there is no access token unless one is given.
class FacebookService {
public:
    struct AccessToken {
        std::string userId;
        std::string tokenString;  // never logged
    };
    static constexpr const char* FileName = "analytics_facebook.jsonl";

    explicit FacebookService(const std::filesystem::path& dataFolder) : journal(dataFolder / FileName) {}

    bool IsInitialized() const { return initialized; }
    void Init(const std::string& appId, const std::function<void()>& onInitComplete);
    void ActivateApp();
    bool IsActivated() const { return activated; }
    const std::optional<AccessToken>& CurrentAccessToken() const { return accessToken; }
    void SetAccessToken(std::optional<AccessToken> token) { accessToken = std::move(token); }
    // Dropped unless initialised.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::ordered_json& parameters);
    const EventJournal& Journal() const { return journal; }

private:
    EventJournal journal;
    std::string appId;
    std::optional<AccessToken> accessToken;
    bool initialized = false;
    bool activated = false;
};

}  // namespace Platform
