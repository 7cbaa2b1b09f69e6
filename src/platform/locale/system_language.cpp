/*
 * Maps SystemLanguage members to their names and back through one table, which both lookups scan
 * from the front.
 */
#include "platform/locale/system_language.h"

namespace Platform {

const std::vector<std::pair<SystemLanguage, const char*>>& CorvidEnumNames(SystemLanguage*) {
    using L = SystemLanguage;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A new member needs a row here, or LanguageName reports it as "Unknown".
    static const std::vector<std::pair<SystemLanguage, const char*>> table = {
        {L::Afrikaans, "Afrikaans"}, {L::Arabic, "Arabic"}, {L::Basque, "Basque"}, {L::Belarusian, "Belarusian"},
        {L::Bulgarian, "Bulgarian"}, {L::Catalan, "Catalan"}, {L::Chinese, "Chinese"}, {L::Czech, "Czech"},
        {L::Danish, "Danish"}, {L::Dutch, "Dutch"}, {L::English, "English"}, {L::Estonian, "Estonian"},
        {L::Faroese, "Faroese"}, {L::Finnish, "Finnish"}, {L::French, "French"}, {L::German, "German"},
        {L::Greek, "Greek"}, {L::Hebrew, "Hebrew"}, {L::Hungarian, "Hungarian"}, {L::Icelandic, "Icelandic"},
        {L::Indonesian, "Indonesian"}, {L::Italian, "Italian"}, {L::Japanese, "Japanese"}, {L::Korean, "Korean"},
        {L::Latvian, "Latvian"}, {L::Lithuanian, "Lithuanian"}, {L::Norwegian, "Norwegian"}, {L::Polish, "Polish"},
        {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"}, {L::Russian, "Russian"},
        {L::SerboCroatian, "SerboCroatian"}, {L::Slovak, "Slovak"}, {L::Slovenian, "Slovenian"},
        {L::Spanish, "Spanish"}, {L::Swedish, "Swedish"}, {L::Thai, "Thai"}, {L::Turkish, "Turkish"},
        {L::Ukrainian, "Ukrainian"}, {L::Vietnamese, "Vietnamese"}, {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"}, {L::Unknown, "Unknown"},
    };
    return table;
}

std::string LanguageName(SystemLanguage language) {
    // The null pointer only selects the overload by its type; the function does not read it.
    for (auto& [value, name] : CorvidEnumNames(nullptr))
        if (value == language) return name;
    return "Unknown";
}

// The match is case-sensitive: "english" gives nullopt. "Unknown" has a row, so it gives the
// member Unknown, which callers can tell from no match.
std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
    for (auto& [value, text] : CorvidEnumNames(nullptr))
        if (name == text) return value;
    return std::nullopt;
}

}  // namespace Platform
