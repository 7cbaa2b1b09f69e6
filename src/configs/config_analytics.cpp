#include "configs/config_analytics.h"

#include <optional>

#include "configs/config_cache.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

void AnalyticsWrapper::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    std::vector<Platform::FirebaseAnalyticsService::Parameter> values;
    for (auto& [name, value] : parameters) values.push_back({name, value});
    service.LogEvent(eventName, values);
}

void ConfigAnalyticsRouter::SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig,
                                                        const std::string& config) {
    std::optional<ConfigMeta> meta;
    // The cache's meta belongs to the value that was applied only when that value is the cache's:
    // when the built-in value stood in for a failed one, the failed one's test is not named.
    if (auto entry = configCache.GetConfig(key, useMultiConfig); entry && entry->value == config) meta = entry->meta;
    if (!meta) {
        try {
            meta = metaExtractor.SplitConfig(config).meta;
        } catch (const std::exception& e) {
            Log::Error("Failed to parse config for analytics: " + Platform::Excerpt(config));
            Log::Error(Platform::Excerpt(e.what(), 256));
        }
    }
    if (!meta) {
        Log::Error("Failed to get meta for config: " + key + "\n" + Platform::Excerpt(config));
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
