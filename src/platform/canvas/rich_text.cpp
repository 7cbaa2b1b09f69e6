/*
 * Turns tagged text into runs of one look each, and colour strings into RGBA values from 0 to 1.
 * The tag reader gathers plain characters in a buffer and closes it into a run whenever a valid
 * tag changes the colour stack or the bold depth. A colour tag counts as valid only if the colour
 * reader accepts its value.
 */
#include <cctype>
#include <map>
#include <string_view>

#include "platform/canvas/canvas.h"

namespace Platform {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// `out` is written only on success, so the caller's value survives a false result. Empty input
// reaches the name lookup and fails there.
bool ParseColor(const std::string& raw, glm::vec4& out) {
    std::string text = raw;
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (!text.empty() && text[0] == '#') {
        std::string_view hex(text);
        hex.remove_prefix(1);
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        auto byteAt = [&](size_t i) { return float(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit: "8" gives 136, the same as "88", and "f" gives 255.
        auto nibbleAt = [&](size_t i) { return float(HexDigit(hex[i]) * 17) / 255.0f; };
        switch (hex.size()) {
            case 3: out = {nibbleAt(0), nibbleAt(1), nibbleAt(2), 1.0f}; return true;
            case 4: out = {nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3)}; return true;
            case 6: out = {byteAt(0), byteAt(2), byteAt(4), 1.0f}; return true;
            case 8: out = {byteAt(0), byteAt(2), byteAt(4), byteAt(6)}; return true;
            default: return false;
        }
    }
    static const std::map<std::string, glm::vec4, std::less<>> names = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"clear", {0, 0, 0, 0}}};
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    auto it = names.find(lower);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

std::vector<TextRun> ParseRichText(const std::string& text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom, so `back()` is valid throughout and an unmatched
    // closing tag pops nothing.
    std::vector<glm::vec4> colors{baseColor};
    // A depth rather than a flag, so closing an inner bold tag leaves the outer one in force.
    int bold = 0;
    std::string pending;

    // Has to run before the colour or bold state changes, because the buffered text belongs to the
    // old look. Text that matches the last run is joined to it.
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == (bold > 0))
            runs.back().text += pending;
        else
            runs.push_back(TextRun{pending, colors.back(), bold > 0});
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                bool known = true;
                glm::vec4 c;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    flush();
                    --bold;
                } else if (tag.starts_with("color=") && ParseColor(std::string(tag.substr(6)), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected tag gives up just its opening bracket here, so a valid tag starting later,
        // before the same closing bracket, is still found.
        pending += text[i++];
    }
    flush();
    return runs;
}

}  // namespace Platform
