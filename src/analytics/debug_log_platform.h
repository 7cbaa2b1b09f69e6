#pragma once
// "Corvid.Analytics.DebugLog": development builds see every event, whatever its tag, in the log.

#include "analytics/analytics_service.h"
#include "core/core.h"

namespace Corvid::Analytics {

// "name", or "name: ('key' = 'value','key' = 'value')".
std::string DebugLogText(const std::string& eventName, const EventParameters* parameters);

class DebugLogAnalyticsPlatform final : public IAnalyticsPlatform {
public:
    const std::vector<std::string>& Tags() const override { return tags; }
    void TrackGameEvent(const std::string& eventName) override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;

private:
    const std::vector<std::string> tags{"DebugLog", "dl"};
};

class DebugLogAnalyticsInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvid.Analytics.DebugLog"; }
    BuildType SupportedBuildType() const override { return BuildType::Debug; }
    void InstallBindings() override;
};

}  // namespace Corvid::Analytics
