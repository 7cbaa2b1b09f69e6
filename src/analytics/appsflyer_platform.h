#pragma once
// "Corvid.Analytics.AppsFlyer": the install-attribution service as a platform (tags "af",
// "appsflyer"), and its start-up, which hands the install's conversion data to the attribution
// callbacks on the persistent "AppsFlyerObject".

#include <nlohmann/json.hpp>

#include "analytics/analytics_service.h"
#include "analytics/attribution.h"
#include "core/core.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace Corvid::Analytics {

struct AppsFlyerSettings final : Platform::SettingsAsset {
    static constexpr const char* Path = "Settings/AppsFlyerSettings";
    bool IsDebugLog = false;
    std::string AppsFlyerDeveloperKey;  // a secret: never logged
    std::string IosAppId;
};
void from_json(const nlohmann::json& j, AppsFlyerSettings& s);

class AppsFlyerPlatform final : public IAnalyticsPlatform {
public:
    explicit AppsFlyerPlatform(Platform::AppsFlyerService& service) : service(service) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    // "TotalSeconds" is not sent; every other event goes with its values as texts.
    void TrackGameEvent(const std::string& eventName) override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;
    // A purchase, as "af_purchase"; nothing in the game sells yet.
    void TrackBusinessEvent(const std::string& currency, double revenue, const std::string& contentType,
                            const std::string& contentId, const std::string& receiptId);

private:
    Platform::AppsFlyerService& service;
    const std::vector<std::string> tags{"af", "appsflyer"};
};

// The attribution callbacks the service calls; lives on "AppsFlyerObject" in the persistent scene,
// which outlives the container and its services at shutdown: so it never calls the service when it
// goes, and the service calls it only through its lifetime token.
class AppsFlyerTrackerCallbacks final : public Platform::Component, public Platform::IAppsFlyerConversionData {
public:
    AppsFlyerTrackerCallbacks(Platform::AppsFlyerService& appsFlyer, Platform::FirebaseAnalyticsService& firebase)
        : appsFlyer(appsFlyer), reporter(appsFlyer, firebase) {}

    void onConversionDataSuccess(const std::string& conversionData) override { reporter.OnConversionData(conversionData); }
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    Platform::Lifetime::Token Life() const { return lifetime.Guard(); }

protected:
    void Awake() override;

private:
    Platform::AppsFlyerService& appsFlyer;
    AttributionReporter reporter;
    Platform::Lifetime lifetime;  // last: ends before the others
};

class AppsFlyerAnalyticsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics.AppsFlyer"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    // Starts the service when the settings hold a developer key.
    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(Platform::Resources& resources, Platform::SceneManager& scenes, Platform::AppsFlyerService& appsFlyer,
                    Platform::FirebaseAnalyticsService& firebase) {
            this->resources = &resources;
            this->scenes = &scenes;
            this->appsFlyer = &appsFlyer;
            this->firebase = &firebase;
        }
        void Prepare() override;

    private:
        Platform::Resources* resources = nullptr;
        Platform::SceneManager* scenes = nullptr;
        Platform::AppsFlyerService* appsFlyer = nullptr;
        Platform::FirebaseAnalyticsService* firebase = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Analytics
