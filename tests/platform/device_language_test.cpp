// The device's language from the locale variables of the environment.

#include <gtest/gtest.h>

#include "platform/locale.h"

namespace {

using Platform::EnvironmentDeviceLanguage;
using Platform::FixedEnvironment;
using Platform::SystemLanguage;

// Tables of inputs and expected languages check three steps: choosing the locale variable, turning
// its value into a language, and converting languages to names and back. The environment is passed
// in as a map, so the variables of the machine running the tests play no part. LC_ALL goes before
// LC_MESSAGES and that before LANG; an empty value is passed over, but a set one that names no
// language still ends the search.
TEST(DeviceLanguage, TheFirstLocaleVariableSetAndNotEmptyDecides) {
    struct Case {
        std::map<std::string, std::string> environment;
        SystemLanguage language;
    };
    using L = SystemLanguage;
    const std::vector<Case> cases = {
        {{{"LANG", "ru_RU.UTF-8"}}, L::Russian},
        {{{"LANG", "pl_PL"}}, L::Polish},
        {{{"LC_ALL", "pl_PL.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ru_RU.UTF-8"}}, L::Polish},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, L::German},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "uk_UA.UTF-8"}}, L::Ukrainian},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, L::Unknown},      // "C" is set: it names no language
        {{{"LC_MESSAGES", "POSIX"}, {"LANG", "ru_RU.UTF-8"}}, L::Unknown},
        {{{"LANG", "C.UTF-8"}}, L::Unknown},
        {{}, L::Unknown},
        {{{"LANGUAGE", "ru"}, {"LC_CTYPE", "ru_RU.UTF-8"}}, L::Unknown},  // not the messages locale
    };
    for (const auto& c : cases) {
        std::string shown;
        // The rows have no names, so the variables are joined into one text that tells which row
        // failed.
        for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
        EXPECT_EQ(EnvironmentDeviceLanguage(FixedEnvironment(c.environment)).Language(), c.language) << shown;
    }
}

TEST(DeviceLanguage, LocaleNamesToLanguages) {
    using L = SystemLanguage;
    // Letter case, the encoding after the dot and most modifiers after "@" make no difference, and
    // a hyphen separates as well as an underscore. Chinese is the exception: the region picks the
    // script, as in TW and CN, a script modifier outranks it, so "zh_SG@Hant" is traditional, and
    // a bare "zh" stays general.
    const std::vector<std::pair<std::string, SystemLanguage>> cases = {
        {"en_US.UTF-8", L::English},   {"EN_gb", L::English},          {"pt_BR.ISO-8859-1", L::Portuguese},
        {"sr_RS@latin", L::SerboCroatian}, {"de_AT.UTF-8@euro", L::German}, {"nb_NO.UTF-8", L::Norwegian},
        {"zh_TW.UTF-8", L::ChineseTraditional}, {"zh_CN.GB2312", L::ChineseSimplified}, {"zh", L::Chinese},
        {"zh_SG@Hant", L::ChineseTraditional}, {"he_IL", L::Hebrew}, {"fr-CA", L::French},
        {"eo.UTF-8", L::Unknown},      {"", L::Unknown},               {"POSIX", L::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Platform::LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguage, LanguageNamesReadBack) {
    // The null pointer carries only its type, which selects the table of names for this
    // enumeration. Walking that table covers a newly listed language without a change here.
    for (const auto& [language, name] : Platform::CorvidEnumNames(static_cast<SystemLanguage*>(nullptr))) {
        EXPECT_EQ(Platform::LanguageName(language), name);
        // Reading the name back would fail if two languages shared one, since at most one of them
        // could be returned.
        EXPECT_EQ(Platform::LanguageFromName(name), language);
    }
    EXPECT_EQ(Platform::LanguageFromName("english"), std::nullopt);  // names are exact
}

}  // namespace
