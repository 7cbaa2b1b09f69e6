/*
 * Builds new strings for lower-casing, trimming and joining, leaving the inputs unchanged.
 */
#include "configs/text_util.h"

namespace Corvid::Configs {

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    // Bytes outside A to Z stay as they are, so UTF-8 sequences survive.
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Trim(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    // Neither bound passes the other, so blank text gives an empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // No separator before the first part: "a" and "b" give "a, b".
        if (i) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

}  // namespace Corvid::Configs
