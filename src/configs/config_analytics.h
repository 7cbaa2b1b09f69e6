#pragma once
// The A/B-test event: each time a value that belongs to a test is applied to a record, the test's
// name and variant are reported as "ab_test_config_applied".

#include <string>
#include <utility>
#include <vector>

namespace Platform {
class FirebaseAnalyticsService;
}

namespace Corvid::Configs {

class IMetaExtractor;
class IConfigCache;

class IConfigAnalyticsRouter {
public:
    virtual ~IConfigAnalyticsRouter() = default;
    virtual void SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig, const std::string& config) = 0;
};

using EventParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsWrapper {
public:
    virtual ~IAnalyticsWrapper() = default;
    virtual void SendEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

// Sends straight to the app-measurement service, not through the analytics module: one text
// parameter per entry, in order.
class AnalyticsWrapper final : public IAnalyticsWrapper {
public:
    explicit AnalyticsWrapper(Platform::FirebaseAnalyticsService& service) : service(service) {}
    void SendEvent(const std::string& eventName, const EventParameters& parameters) override;

private:
    Platform::FirebaseAnalyticsService& service;
};

class ConfigAnalyticsRouter final : public IConfigAnalyticsRouter {
public:
    ConfigAnalyticsRouter(IMetaExtractor& metaExtractor, IConfigCache& configCache, IAnalyticsWrapper& analyticsWrapper)
        : metaExtractor(metaExtractor), configCache(configCache), analyticsWrapper(analyticsWrapper) {}
    // Never throws: meta problems and a failing analytics service are logged, the value still applies.
    void SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig, const std::string& config) override;

private:
    IMetaExtractor& metaExtractor;
    IConfigCache& configCache;
    IAnalyticsWrapper& analyticsWrapper;
};

}  // namespace Corvid::Configs
