/*
 * Collects the errors of modules that fail their own check and prints them through a sink chosen
 * by log format. Verify fills the list and PrintErrors only reads it, so Verify has to run first.
 * The engine sink colours the text; the build-server sink escapes it and writes a service message
 * to standard output.
 */
#include "core/modules/modules_verifier.h"

#include <cstdio>
#include <stdexcept>

#include "platform/log.h"

namespace Corvid {

namespace {
void StandardOutputLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Flushing each line hands it on at once instead of leaving it in the buffer.
    std::fflush(stdout);
}
}  // namespace

// Escapes the characters that have a meaning inside a service message, using "|" as the escape
// sign.
std::string FormatExtensions::EscapeTeamCity(const std::string& text) {
    std::string out = text;
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string result;
        size_t pos = 0;
        // Searching resumes after the match in the old text, so inserted text is not searched
        // again: "a|b" matches at 1, adds "a||", resumes at 2 and ends with the tail "b".
        for (size_t hit; (hit = out.find(from, pos)) != std::string::npos; pos = hit + from.size())
            result += out.substr(pos, hit - pos) + to;
        out = result + out.substr(pos);
    };
    // The bar must be doubled first. "a|b" plus a newline becomes "a||b|n"; done last, this step
    // would also double the bar of "|n" and spoil that escape.
    replace("|", "||");
    replace("'", "|'");
    replace("\n", "|n");
    replace("\r", "|r");
    replace("[", "|[");
    replace("]", "|]");
    return out;
}

TextSink FormatExtensions::GetLogMethod(LogFormat format) {
    switch (format) {
        case LogFormat::EngineLog:
            return [](const std::string& text) { Platform::Log::Error(text); };
        case LogFormat::TeamCity:
            return [](const std::string& text) {
                StandardOutputLine("##teamcity[message text='" + EscapeTeamCity(text) + "']");
            };
    }
    // Reached only when the value is none of the named formats, for example after a cast from an
    // integer.
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'format')");
}

TextSink FormatExtensions::GetErrorLogMethod(LogFormat format) {
    switch (format) {
        case LogFormat::EngineLog:
            return [](const std::string& text) { Platform::Log::Error("<color=red>" + text + "</color>"); };
        case LogFormat::TeamCity:
            return [](const std::string& text) {
                // Escaping turns the line breaks of joined errors into "|n", so the whole message
                // stays on one output line.
                StandardOutputLine("##teamcity[message text='" + EscapeTeamCity(text) + "' status='ERROR']");
            };
    }
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'format')");
}

bool ModulesVerifier::Verify() {
    for (auto& module : modules) {
        auto result = module->Verifier().Verify();
        if (result.Verified) continue;
        auto name = module->Name();
        auto errors = result.Errors.value_or(std::vector<std::string>{});
        // Entries are keyed by module name: a further failure under the same name replaces the
        // earlier errors and keeps the entry's place, so a repeated Verify adds no duplicates.
        auto it = std::find_if(invalidModules.begin(), invalidModules.end(), [&](auto& e) { return e.first == name; });
        if (it != invalidModules.end()) it->second = std::move(errors);
        else invalidModules.emplace_back(name, std::move(errors));
    }
    return AreModulesValid();
}

// Prints the heading even when no module failed, so callers check Verify or AreModulesValid first.
void ModulesVerifier::PrintErrors(LogFormat format) const {
    auto sink = FormatExtensions::GetErrorLogMethod(format);
    sink("Some modules weren't set up correctly, fix following errors:");
    for (auto& [name, errors] : invalidModules) {
        std::string joined;
        // The line break goes before each error but the first, which leaves none at the end.
        for (size_t i = 0; i < errors.size(); ++i) joined += (i ? "\n" : "") + errors[i];
        sink("Module " + name + " has errors:\n" + joined);
    }
}

}  // namespace Corvid
