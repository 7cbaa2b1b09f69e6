/*
 * Passes game events to the AppMetrica service and checks its settings. Initialize activates the
 * service with the key from the settings; each event is then reported and, if its name is listed,
 * the service's buffer is sent at once. FindModuleErrors loads the settings itself and tells a
 * missing asset from an empty key.
 */
#include "analytics/appmetrica_platform.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace Corvid::Analytics {

void from_json(const nlohmann::json& j, AppMetricaSettings& s) {
    s.ApiKey = j.value("ApiKey", std::string());
    // Without this member the built-in list stays. A list given here replaces it whole, so an
    // empty one turns the immediate sending off.
    if (j.contains("FlushEvents")) j.at("FlushEvents").get_to(s.FlushEvents);
}

void AppMetricaAnalyticsPlatform::Initialize() {
    try {
        if (!settings.ApiKey.empty()) service.Activate(settings.ApiKey);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("AppMetrica activation failed: ") + e.what());
    }
}

void AppMetricaAnalyticsPlatform::TrackGameEvent(const std::string& eventName) {
    Platform::Log::Info("AppMetrica report event " + eventName);
    service.ReportEvent(eventName);
    // Must follow the report, so that the event is already with the service when its buffer is
    // sent.
    FlushIfListed(eventName);
}

void AppMetricaAnalyticsPlatform::TrackGameEvent(const std::string& eventName, const EventParameters& parameters) {
    service.ReportEvent(eventName, ToJson(parameters));
    FlushIfListed(eventName);
}

void AppMetricaAnalyticsPlatform::FlushIfListed(const std::string& eventName) {
    const auto& listed = settings.FlushEvents;
    // Names are compared exactly, with case: "level_start" is sent at once, "Level_Start" is not.
    if (std::find(listed.begin(), listed.end(), eventName) != listed.end()) service.SendEventsBuffer();
}

void AppMetricaAnalyticsInstaller::InstallBindings() {
    Container().Bind<AppMetricaSettings>().FromResourceSettings();
    Container().Bind<IAnalyticsPlatform, AppMetricaAnalyticsPlatform>().AsSingle();
}

std::vector<ModuleVerificationResult> AppMetricaAnalyticsInstaller::FindModuleErrors() {
    std::shared_ptr<AppMetricaSettings> settings;
    try {
        settings = Platform::LoadSettingsAsset<AppMetricaSettings>(Container().Resolve<Platform::Resources>(),
                                                                   AppMetricaSettings::Path);
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError("AppMetrica settings is missing. AppMetrica will not work properly")};
    }
    if (settings->ApiKey.empty())
        return {ModuleVerificationResult::HasErrors(
            {"AppMetrica configuration parameters is missing. AppMetrica will not work properly",
             "AppMetrica api key is missing"})};
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Corvid::Analytics
