#pragma once
// "Corvid.Analytics.Facebook": the social app-events service as a platform (tags "Facebook", "fb").
// Its start-up activates the app and announces the signed-in user's id (FacebookIdReceived).

#include <nlohmann/json.hpp>

#include "analytics/analytics_service.h"
#include "core/core.h"
#include "platform/di.h"
#include "platform/services.h"

namespace Corvid::Analytics {

// The service's own settings: the app id it reports under.
struct FacebookSettings final : Platform::SettingsAsset {
    static constexpr const char* Path = "Settings/FacebookSettings";
    std::string AppId;
    bool IsValidAppId() const;  // a non-empty run of digits
};
void from_json(const nlohmann::json& j, FacebookSettings& s);

struct FacebookIdReceived {
    std::string userId;
};

class FacebookPlatform final : public IAnalyticsPlatform {
public:
    explicit FacebookPlatform(Platform::FacebookService& service) : service(service) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    // Dropped while the service is not initialised.
    void TrackGameEvent(const std::string& eventName) override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;

private:
    Platform::FacebookService& service;
    const std::vector<std::string> tags{"Facebook", "fb"};
};

class AnalyticsFacebookPlatformInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics.Facebook"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return std::make_shared<Initializer>(); }
    void InstallBindings() override;

    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(Platform::FacebookService& service, Platform::Resources& resources, Platform::SignalBus& bus) {
            this->service = &service;
            this->resources = &resources;
            this->bus = &bus;
        }
        void Prepare() override;

    private:
        void AnnounceUser();
        Platform::FacebookService* service = nullptr;
        Platform::Resources* resources = nullptr;
        Platform::SignalBus* bus = nullptr;
    };

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Corvid::Analytics
