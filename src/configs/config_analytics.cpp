#include "configs/config_analytics.h"

#include <optional>

#include "configs/config_cache.h"
#include "platform/log/log.h"
#include "platform/services/analytics_stub.h"

namespace Corvid::Configs {

using Platform::Log;

void AnalyticsWrapper::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    service.LogEvent("Firebase", eventName, parameters);
}

void ConfigAnalyticsRouter::SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig,
                                                        const std::string& config) {
    std::optional<ConfigMeta> meta;
    if (auto entry = configCache.GetConfig(key, useMultiConfig)) meta = entry->meta;
    if (!meta) {
        try {
            meta = metaExtractor.SplitConfig(config).meta;
        } catch (const std::exception& e) {
            Log::Error("Failed to parse config for analytics: " + config);
            Log::Error(e.what());
        }
    }
    if (!meta) {
        Log::Error("Failed to get meta for config: " + key + "\n" + config);
        return;
    }
    if (!meta->abTestName || meta->abTestName->empty()) return;
    try {
        analyticsWrapper.SendEvent("ab_test_config_applied", {{"config_name", key},
                                                              {"ab_test_name", *meta->abTestName},
                                                              {"variant", meta->abVariant.value_or("")}});
    } catch (const std::exception& e) {
        // The value is already applied; a failing analytics service must not swap it for another.
        Log::Error("Failed to send ab_test_config_applied for config " + key + ": " + e.what());
    }
}

}  // namespace Corvid::Configs
