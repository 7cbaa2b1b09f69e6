#pragma once
// Local stand-in for the analytics services: every event goes to the debug log and, as one JSON
// object per line, to "analytics_events.jsonl" in the data folder.

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class AnalyticsStub {
public:
    explicit AnalyticsStub(std::filesystem::path dataFolder)
        : file(std::move(dataFolder) / "analytics_events.jsonl") {}

    // `service` names the analytics service the event was meant for.
    void LogEvent(const std::string& service, const std::string& eventName,
                  const std::vector<std::pair<std::string, std::string>>& parameters);
    const std::filesystem::path& FilePath() const { return file; }

private:
    std::filesystem::path file;
    std::mutex mutex;
};

}  // namespace Platform
