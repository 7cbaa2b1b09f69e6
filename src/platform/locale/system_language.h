#pragma once
// The device's languages as one enumeration. Its member names are the names the localization kit's
// header row and the stored language preference are written in ("English", "Russian", …).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
    Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

// Member names in declaration order; found by argument lookup, so stored values write names.
const std::vector<std::pair<SystemLanguage, const char*>>& CorvidEnumNames(SystemLanguage*);

std::string LanguageName(SystemLanguage language);
// The member named exactly `name`; none for anything else.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);

}  // namespace Platform
