/*
 * Sends game events and purchases to the AppsFlyer service, starts that service, and checks its
 * settings. Prepare loads the settings, creates the callback component on a persistent object, and
 * only then initialises and starts the SDK with it. Conversion data that arrives later goes
 * through the component to its AttributionReporter, while the failure and app-open callbacks only
 * write to the service's log.
 */
#include "analytics/appsflyer_platform.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Analytics {

namespace {

// Turns a failed load into nullptr, so Prepare can quietly skip the start and FindModuleErrors can
// report the missing asset, neither needing its own handler for it.
std::shared_ptr<AppsFlyerSettings> LoadAppsFlyerSettings(const Platform::Resources& resources) {
    try {
        return Platform::LoadSettingsAsset<AppsFlyerSettings>(resources, AppsFlyerSettings::Path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

void from_json(const nlohmann::json& j, AppsFlyerSettings& s) {
    s.IsDebugLog = j.value("IsDebugLog", false);
    s.AppsFlyerDeveloperKey = j.value("AppsFlyerDeveloperKey", std::string());
    s.IosAppId = j.value("IosAppId", std::string());
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName) {
    // Both overloads hold this check, so the event is dropped with or without parameters.
    if (eventName == "TotalSeconds") return;
    service.SendEvent(eventName, {});
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName, const EventParameters& parameters) {
    if (eventName == "TotalSeconds") return;
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(parameters.size());
    for (auto& [name, value] : parameters) values.emplace_back(name, ToText(value));
    service.SendEvent(eventName, values);
}

void AppsFlyerPlatform::TrackBusinessEvent(const std::string& currency, double revenue, const std::string& contentType,
                                           const std::string& contentId, const std::string& receiptId) {
    service.SetCurrencyCode(currency);
    // All values travel as text: a revenue of 4.99 becomes "4.99". The quantity is fixed, so each
    // call reports a single item.
    service.SendEvent("af_purchase", {{"af_currency", currency},
                                      {"af_revenue", fmt::format("{}", revenue)},
                                      {"af_quantity", "1"},
                                      {"af_content_type", contentType},
                                      {"af_content_id", contentId},
                                      {"af_receipt_id", receiptId}});
}

void AppsFlyerTrackerCallbacks::Awake() { Platform::Log::Info("AppsFlyerTrackerCallbacks on Start"); }

void AppsFlyerTrackerCallbacks::onConversionDataFail(const std::string& error) {
    appsFlyer.AfLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& attributionData) {
    appsFlyer.AfLog("onAppOpenAttribution", attributionData);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    appsFlyer.AfLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerAnalyticsInstaller::InstallBindings() {
    Container().Bind<IAnalyticsPlatform, AppsFlyerPlatform>().AsSingle();
}

void AppsFlyerAnalyticsInstaller::Initializer::Prepare() {
    try {
        // The pointers used here are null until Inject has run, so Inject must come first.
        auto settings = LoadAppsFlyerSettings(*resources);
        if (!settings || settings->AppsFlyerDeveloperKey.empty()) return;
        auto& object = scenes->Persistent().CreateObject("AppsFlyerObject");
        // The callbacks must exist before InitSdk, which receives their address together with the
        // lifetime token that guards it. The debug flag is set before the SDK is initialised, and
        // StartSdk comes last.
        auto& callbacks = object.AddComponent<AppsFlyerTrackerCallbacks>(*appsFlyer, *firebase);
        appsFlyer->SetIsDebug(settings->IsDebugLog);
        appsFlyer->InitSdk(settings->AppsFlyerDeveloperKey, settings->IosAppId, &callbacks, callbacks.Life());
        appsFlyer->StartSdk();
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("AppsFlyer start-up failed: ") + e.what());
    }
}

std::vector<ModuleVerificationResult> AppsFlyerAnalyticsInstaller::FindModuleErrors() {
    auto settings = LoadAppsFlyerSettings(Container().Resolve<Platform::Resources>());
    if (!settings)
        return {ModuleVerificationResult::HasError("AppsFlyer settings is missing. Appsflyer will not work properly")};
    if (settings->AppsFlyerDeveloperKey.empty())
        return {ModuleVerificationResult::HasErrors({"AppsFlyer configuration parameters is missing. Appsflyer will not work properly",
                                                     "AppsFlyer developer key is missing"})};
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Corvid::Analytics
