#pragma once
// "Corvid.Analytics.Firebase": the app-measurement service as a platform (tags "firebase", "fr").

#include "analytics/analytics_service.h"
#include "core/core.h"
#include "platform/services.h"

namespace Corvid::Analytics {

// Integers as integer parameters, float, double and decimal as double ones, texts as texts, any other
// value (booleans, enumeration values) by its text.
std::vector<Platform::FirebaseAnalyticsService::Parameter> ToFirebaseParameters(const EventParameters& parameters);

class FirebaseAnalyticsPlatform final : public IAnalyticsPlatform {
public:
    explicit FirebaseAnalyticsPlatform(Platform::FirebaseAnalyticsService& service) : service(service) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    void TrackGameEvent(const std::string& eventName) override { service.LogEvent(eventName); }
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override {
        service.LogEvent(eventName, ToFirebaseParameters(parameters));
    }

private:
    Platform::FirebaseAnalyticsService& service;
    const std::vector<std::string> tags{"firebase", "fr"};
};

class FirebaseAnalyticsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics.Firebase"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    // Says whether this is a development build ("build_is_debug"), then logs the app opening.
    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(Platform::FirebaseAnalyticsService& service, AppEnvironment& environment) {
            this->service = &service;
            this->environment = &environment;
        }
        void Prepare() override;

    private:
        Platform::FirebaseAnalyticsService* service = nullptr;
        AppEnvironment* environment = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Analytics
