/*
 * Turns a locale name into a SystemLanguage and chooses which environment variable supplies that
 * name. EnvironmentDeviceLanguage asks the environment it is given for one variable after another
 * and passes the first usable value to LanguageFromLocale. That function cuts the name into parts,
 * leaves Chinese to a helper that weighs script and territory, and looks other codes up in a
 * table. The result is stored at construction, so later changes to the environment are not seen.
 */
#include "platform/locale/device_language.h"

#include <cstdlib>
#include <utility>

namespace Platform {

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
    // The text is copied because the storage behind getenv can change with later environment
    // calls. A variable set to nothing gives an empty string, not nullopt.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> FixedEnvironment::Get(const std::string& name) const {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
}

namespace {

// Folds ASCII letters by hand, so the result does not depend on the C locale in force, as
// tolower's would.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

SystemLanguage Chinese(std::string_view territory, std::string_view modifier) {
    const auto script = Lower(modifier);
    // The script outranks the territory: "zh_TW@hans" gives ChineseSimplified although "tw" alone
    // would give ChineseTraditional.
    if (script == "hant") return SystemLanguage::ChineseTraditional;
    if (script == "hans") return SystemLanguage::ChineseSimplified;
    const auto place = Lower(territory);
    if (place == "tw" || place == "hk" || place == "mo") return SystemLanguage::ChineseTraditional;
    if (place == "cn" || place == "sg") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view modifier;
    // The modifier is saved first, since cutting at the dot would drop it. "sr_RS.UTF-8@latin"
    // leaves "latin", then "sr_RS", then territory "RS" and code "sr".
    if (auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    std::string_view territory;
    if (auto underscore = locale.find_first_of("_-"); underscore != std::string_view::npos) {
        territory = locale.substr(underscore + 1);
        locale = locale.substr(0, underscore);
    }
    const auto code = Lower(locale);
    if (code == "zh") return Chinese(territory, modifier);

    using L = SystemLanguage;
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
        {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"cs", L::Czech},      {"da", L::Danish},
        {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},   {"fo", L::Faroese},
        {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},     {"el", L::Greek},
        {"he", L::Hebrew},    {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
        {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},
        {"ko", L::Korean},    {"lv", L::Latvian},    {"lt", L::Lithuanian}, {"no", L::Norwegian},
        {"nb", L::Norwegian}, {"nn", L::Norwegian},  {"pl", L::Polish},     {"pt", L::Portuguese},
        {"ro", L::Romanian},  {"ru", L::Russian},    {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
        {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
        {"uk", L::Ukrainian}, {"vi", L::Vietnamese},
    };
    for (auto& [name, language] : codes)
        if (code == name) return language;
    return L::Unknown;  // "c", "posix" and everything else
}

EnvironmentDeviceLanguage::EnvironmentDeviceLanguage(const IEnvironmentVariables& environment)
    : language(SystemLanguage::Unknown) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environment.Get(name);
        // An empty value counts as unset and the search goes on.
        if (!value || value->empty()) continue;
        language = LanguageFromLocale(*value);  // the first one set decides, "C" included
        return;
    }
}

}  // namespace Platform
