/*
 * Forwards events to the Facebook service while it is initialised, and starts that service from an
 * app id kept in a settings asset. Prepare runs the start-up: without a valid id it ends quietly,
 * otherwise it initialises the service and continues in the callback. The module check loads the
 * same settings, so both judge the id by the same rule.
 */
#include "analytics/facebook_platform.h"

#include <algorithm>
#include <cctype>

#include "platform/engine.h"
#include "platform/log.h"

namespace Corvid::Analytics {

namespace {

// A std::exception during loading becomes an empty result, which callers treat like an invalid id.
std::optional<FacebookSettings> LoadFacebookSettings(const Platform::Resources& resources) {
    try {
        return *Platform::LoadSettingsAsset<FacebookSettings>(resources, FacebookSettings::Path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The empty check is needed because all_of is true for an empty range. Taking unsigned char
// matters too: std::isdigit is undefined for negative values other than EOF.
bool FacebookSettings::IsValidAppId() const {
    return !AppId.empty() && std::all_of(AppId.begin(), AppId.end(), [](unsigned char c) { return std::isdigit(c); });
}

void from_json(const nlohmann::json& j, FacebookSettings& s) { s.AppId = j.value("AppId", std::string()); }

void FacebookPlatform::TrackGameEvent(const std::string& eventName) {
    if (service.IsInitialized()) service.LogAppEvent(eventName, std::nullopt, nlohmann::ordered_json::object());
}

void FacebookPlatform::TrackGameEvent(const std::string& eventName, const EventParameters& parameters) {
    if (service.IsInitialized()) service.LogAppEvent(eventName, std::nullopt, ToJson(parameters));
}

void AnalyticsFacebookPlatformInstaller::InstallBindings() {
    Container().Resolve<Platform::SignalBus>().DeclareSignal<FacebookIdReceived>();
    Container().Bind<IAnalyticsPlatform, FacebookPlatform>().AsSingle();
}

void AnalyticsFacebookPlatformInstaller::Initializer::Prepare() {
    try {
        auto settings = LoadFacebookSettings(*resources);
        if (!settings || !settings->IsValidAppId()) return;
        // A service that is already running is not initialised again, and ActivateApp is not
        // called on this path.
        if (service->IsInitialized()) {
            AnnounceUser();
            return;
        }
        // The callback captures this, so the initializer must still exist when the service runs
        // it.
        service->Init(settings->AppId, [this] {
            service->ActivateApp();
            AnnounceUser();
        });
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Facebook start-up failed: ") + e.what());
    }
}

void AnalyticsFacebookPlatformInstaller::Initializer::AnnounceUser() {
    if (auto& token = service->CurrentAccessToken()) bus->Fire(FacebookIdReceived{token->userId});
}

// A missing or malformed id only logs a warning; the module still reports no errors.
std::vector<ModuleVerificationResult> AnalyticsFacebookPlatformInstaller::FindModuleErrors() {
    auto settings = LoadFacebookSettings(Container().Resolve<Platform::Resources>());
    if (!settings || !settings->IsValidAppId())
        Platform::Log::Warning("Facebook app id is missing. Facebook will not work properly");
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Corvid::Analytics
