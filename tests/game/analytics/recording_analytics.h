#pragma once
// An IAnalytics that writes down every send: its tag (empty when untagged), name and parameters
// with each value's kind, so a test compares whole events as text.

#include <string>
#include <vector>

#include "analytics/analytics.h"

namespace GameAnalyticsTest {

// "level:int=3", "playTime:float=1.5", "result:text=win", "level_random:bool=false", "result:enum=Watched".
inline std::string Describe(const Corvid::Analytics::EventParameters& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        static const char* const kinds[] = {"int", "long", "float", "double", "decimal", "text", "bool", "enum"};
        if (!out.empty()) out += ", ";
        out += key + ":" + kinds[value.index()] + "=";
        if (auto* b = std::get_if<bool>(&value)) out += *b ? "true" : "false";
        else out += Corvid::Analytics::ToText(value);
    }
    return out;
}

class RecordingAnalytics final : public Corvid::Analytics::IAnalytics {
public:
    void TrackGameEvent(const std::string& eventName) override { sent.push_back("[] " + eventName); }
    void TrackGameEvent(const std::string& eventName, const Corvid::Analytics::EventParameters& parameters) override {
        sent.push_back("[] " + eventName + " {" + Describe(parameters) + "}");
    }
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName) override {
        sent.push_back("[" + tag + "] " + eventName);
    }
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                               const Corvid::Analytics::EventParameters& parameters) override {
        sent.push_back("[" + tag + "] " + eventName + " {" + Describe(parameters) + "}");
    }

    // What was sent since the last call.
    std::vector<std::string> Take() { return std::exchange(sent, {}); }

private:
    std::vector<std::string> sent;
};

}  // namespace GameAnalyticsTest
