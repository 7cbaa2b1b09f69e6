/*
 * Turns the calls made on four analytics services into debug log lines and journal entries.
 * Firebase, AppsFlyer and Facebook events pass through Record(), which logs and journals them at
 * once, while AppMetrica events wait in a buffer and reach the journal in batches. Firebase takes
 * events at any time; the others need their set-up call first: InitSdk then StartSdk, Activate
 * with a non-empty key, or Init. An event that comes too early is dropped, not queued for later.
 */
#include "platform/services/analytics_services.h"

#include <unistd.h>

#include "platform/log/log.h"
#include "platform/util/data_file.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

void Record(EventJournal& journal, const char* service, const std::string& name, const Json& parameters) {
    // The replace handler matters: by default dump() throws on broken UTF-8, so one bad string
    // from outside would make a log line throw into the caller.
    Log::Debug(std::string(service) + " event: " + name + " " +
               parameters.dump(-1, ' ', false, Json::error_handler_t::replace));
    journal.Record(name, parameters);
}

}  // namespace

// ---- app measurement ---------------------------------------------------------------------------

void FirebaseAnalyticsService::LogEvent(const std::string& name) { Record(journal, "Firebase", name, Json::object()); }

void FirebaseAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Json values = Json::object();
    // The visit keeps each value's own type, so an integer stays a JSON number and a text a
    // string. When a name comes twice, the later value overwrites the earlier.
    for (auto& p : parameters) std::visit([&](auto& v) { values[p.name] = v; }, p.value);
    Record(journal, "Firebase", name, values);
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties[name] = value;
    Record(journal, "Firebase", "set_user_property", Json{{name, value}});
}

std::optional<std::string> FirebaseAnalyticsService::UserProperty(const std::string& name) const {
    // A lookup with find keeps a property that was never set (nullopt) apart from one set to an
    // empty text.
    auto it = userProperties.find(name);
    if (it == userProperties.end()) return std::nullopt;
    return it->second;
}

// ---- attribution -------------------------------------------------------------------------------

void AppsFlyerService::InitSdk(const std::string& key, const std::string& id, IAppsFlyerConversionData* callbacks,
                               Lifetime::Token callbacksLife) {
    devKey = key;
    appId = id;
    listener = callbacks;
    listenerLife = std::move(callbacksLife);
    AfLog("initSDK", "app id '" + appId + "'");
}

void AppsFlyerService::StartSdk() {
    // An empty key stands for "InitSdk has not run", so nothing is started, marked or delivered.
    if (devKey.empty()) return;
    started = true;
    AfLog("startSDK", "started");
    const auto marker = dataFolder / InstallMarker;
    bool firstLaunch = false;
    try {
        int fd = OpenDataFile(marker, 0, &firstLaunch);
        static constexpr char text[] = "installed\n";
        // The size less one leaves out the terminating zero. A failed write only warns, since a
        // later start goes by the marker's existence, not its text.
        if (firstLaunch && ::write(fd, text, sizeof text - 1) < 0) Log::Warning("The install marker cannot be written");
        ::close(fd);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The install marker cannot be kept: ") + e.what());
    }
    // The listener is called before StartSdk returns. As `started` is already set, an event it
    // sends from inside the callback is recorded.
    DeliverConversionData(Json{{"af_status", "Organic"},
                               {"af_message", "organic install"},
                               {"is_first_launch", firstLaunch}}.dump());
}

void AppsFlyerService::SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
    if (!started) {
        Log::Debug("AppsFlyer event dropped, the service is not started: " + name);
        return;
    }
    Json parameters = Json::object();
    for (auto& [key, value] : values) parameters[key] = value;
    Record(journal, "AppsFlyer", name, parameters);
}

void AppsFlyerService::AfLog(const std::string& method, const std::string& text) const {
    if (isDebug) Log::Debug("AppsFlyer " + method + ": " + text);
}

void AppsFlyerService::DeliverConversionData(const std::string& conversionData) {
    // The pointer is not owned, so the token is asked before each call; a null listener is
    // skipped.
    if (listener && listenerLife.Alive()) listener->onConversionDataSuccess(conversionData);
}

// ---- mobile analytics --------------------------------------------------------------------------

AppMetricaService::~AppMetricaService() { SendEventsBuffer(); }

void AppMetricaService::Activate(const std::string& key) {
    apiKey = key;
    Log::Debug("AppMetrica activated");
}

void AppMetricaService::ReportEvent(const std::string& name) { Buffer(name, Json::object()); }

void AppMetricaService::ReportEvent(const std::string& name, const Json& parameters) { Buffer(name, parameters); }

void AppMetricaService::ReportRevenue(double amount, const std::string& currency) {
    Buffer("revenue", Json{{"amount", amount}, {"currency", currency}});
}

void AppMetricaService::Buffer(const std::string& name, Json parameters) {
    if (!IsActivated()) {
        Log::Debug("AppMetrica event dropped, the service is not activated: " + name);
        return;
    }
    Log::Debug("AppMetrica event: " + name + " " + parameters.dump(-1, ' ', false, Json::error_handler_t::replace));
    buffer.emplace_back(name, std::move(parameters));
    // With a limit of 20, the twentieth event writes out all twenty, so at most 19 wait between
    // calls.
    if (buffer.size() >= BufferLimit) SendEventsBuffer();
}

void AppMetricaService::SendEventsBuffer() {
    // The journal stamps the time as it records, so a line carries the time of sending, not of the
    // report.
    for (auto& [name, parameters] : buffer) journal.Record(name, parameters);
    buffer.clear();
}

// ---- app events --------------------------------------------------------------------------------

void FacebookService::Init(const std::string& id, const std::function<void()>& onInitComplete) {
    appId = id;
    initialized = true;
    Log::Debug("Facebook initialised for app " + appId);
    // Called last, with `initialized` set, so the callback may itself call ActivateApp or
    // LogAppEvent.
    if (onInitComplete) onInitComplete();
}

void FacebookService::ActivateApp() {
    if (!initialized) return;
    activated = true;
    Record(journal, "Facebook", "fb_mobile_activate_app", Json::object());
}

void FacebookService::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Json& parameters) {
    if (!initialized) return;
    // Works on a copy, and puts an empty object in place of anything else, because a text key on
    // an array or a plain value would throw.
    Json values = parameters.is_object() ? parameters : Json::object();
    // Tests presence, not value: a sum of 0 is still recorded.
    if (valueToSum) values["_valueToSum"] = *valueToSum;
    Record(journal, "Facebook", name, values);
}

}  // namespace Platform
