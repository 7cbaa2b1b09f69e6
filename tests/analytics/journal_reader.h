#pragma once
// Reads a service's journal back: every line must be one whole JSON object.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace AnalyticsTest {

inline std::vector<nlohmann::ordered_json> ReadJournal(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return lines;
    EXPECT_EQ(text.back(), '\n') << file << " does not end on a whole line";
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        auto line = text.substr(start, end - start);
        auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

// The recorded events as "name parameters", the time left out.
inline std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> out;
    for (auto& line : ReadJournal(file)) out.push_back(line["name"].get<std::string>() + " " + line["parameters"].dump());
    return out;
}

}  // namespace AnalyticsTest
