/*
 * Builds one JSON object per event, logs it at debug level and appends it as a line to the events
 * file.
 */
#include "platform/services/analytics_stub.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace Platform {

void AnalyticsStub::LogEvent(const std::string& service, const std::string& eventName,
                             const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = service;
    line["event"] = eventName;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A name given twice keeps its first place but takes the later value.
    for (auto& [name, value] : parameters) params[name] = value;
    line["parameters"] = std::move(params);
    auto text = line.dump();
    Log::Debug(service + " event: " + text);
    // Held until the method returns. `out` is declared after the lock and so destroyed before it:
    // the line is flushed and the file closed before another thread can append.
    std::lock_guard lock(mutex);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warning("Analytics events file " + file.string() + " cannot be written");
        return;
    }
    out << text << '\n';
}

}  // namespace Platform
