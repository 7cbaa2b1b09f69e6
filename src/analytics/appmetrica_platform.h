#pragma once
// "Corvid.Analytics.AppMetrica": the mobile-analytics service as a platform (tags "appmetrica", "am").
// Events named in FlushEvents are sent at once instead of waiting in the service's buffer.

#include <nlohmann/json.hpp>

#include "analytics/analytics_service.h"
#include "core/core.h"
#include "platform/di.h"
#include "platform/services.h"

namespace Corvid::Analytics {

struct AppMetricaSettings final : Platform::SettingsAsset {
    static constexpr const char* Path = "Settings/AppMetricaSettings";
    std::string ApiKey;  // a secret: never logged
    std::vector<std::string> FlushEvents{"level_start", "level_finish", "tutorial"};
};
void from_json(const nlohmann::json& j, AppMetricaSettings& s);

class AppMetricaAnalyticsPlatform final : public IAnalyticsPlatform, public Platform::IInitializable {
public:
    AppMetricaAnalyticsPlatform(Platform::AppMetricaService& service, const AppMetricaSettings& settings)
        : service(service), settings(settings) {}

    // Activates the service with the api key.
    void Initialize() override;
    const std::vector<std::string>& Tags() const override { return tags; }
    void TrackGameEvent(const std::string& eventName) override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;
    // Revenue reporting; nothing in the game sells yet.
    void TrackBusinessEvent(double amount, const std::string& currency) { service.ReportRevenue(amount, currency); }

private:
    void FlushIfListed(const std::string& eventName);

    Platform::AppMetricaService& service;
    const AppMetricaSettings& settings;
    const std::vector<std::string> tags{"appmetrica", "am"};
};

class AppMetricaAnalyticsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics.AppMetrica"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    class Initializer final : public IModuleInitializer {
    public:
        void Prepare() override {}  // the platform activates the service when the container starts
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Analytics
