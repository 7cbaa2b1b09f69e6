// The L10n over a small kit: the language it chooses, what it falls back to, arguments and plural
// forms, the switch, and kits that are broken.

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "localization/readable_time.h"
#include "platform/log.h"

namespace {

using namespace LocalizationTesting;
using Corvid::Localization::LocalizeArgs;

// Each row shows one fault: a short row, an empty cell, a separator, a one-cell row, a key twice.
const std::string SmallKit =
    "Key,English,Russian,Polish\n"
    "greeting,Hello,Привет,Cześć\n"
    "=== Section,,,\n"
    "=greeting,Separator,Separator,Separator\n"
    "only_english,Only English\n"
    "empty_russian,Filled,,Pełny\n"
    "lonely\n"
    "lines,One\\nTwo,Раз\\nДва,Raz\\nDwa\n"
    "balls,{0} [0|ball|balls],{0} [0|шар|шара|шаров],{0} [0|kula|kule|kul]\n"
    "tipA,A,А,A\n"
    "greeting,Hi,Здравствуйте,Hej\n"
    "tipB,B,Б,B\n"
    "timerHoursShort,h,ч,godz.\n"
    "timerMinutesShort,m,м,min\n"
    "timerSecondsShort,s,с,s\n";

// The data folder is new, so nothing stored competes with the device's ru_RU. The launch itself
// writes the choice under "local:Lang", without a call to SwitchLanguageTo.
TEST(L10n, TheDeviceLanguageIsTheFirstChoiceAndIsStored) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch({{"LANG", "ru_RU.UTF-8"}});
    EXPECT_EQ(l10n.Current(), SystemLanguage::Russian);
    EXPECT_TRUE(l10n.IsReady());
    EXPECT_EQ(l10n.Localize("greeting"), "Здравствуйте");  // the later row of a key wins
    EXPECT_EQ(kit.Store().GetString("local:Lang"), "Russian");
}

// Walks down the fallbacks: the text of the current language, then the English one, then the key.
// "only_english" stops at the second step; "lonely" has no cell beyond its key, so it reaches the
// last. Arguments make no difference to an unknown key.
TEST(L10n, FallsBackToTheKeyOrToEnglish) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch({{"LANG", "pl_PL.UTF-8"}});
    ASSERT_EQ(l10n.Current(), SystemLanguage::Polish);
    EXPECT_EQ(l10n.Localize("no_such_key"), "no_such_key");
    EXPECT_EQ(l10n.Localize("no_such_key", {3}), "no_such_key");
    EXPECT_EQ(l10n.Localize("only_english"), "Only English");  // the row stops before the Polish column
    EXPECT_EQ(l10n.Localize("=greeting"), "=greeting");          // separators are no texts
    EXPECT_EQ(l10n.Localize("lonely"), "lonely");

    // The row of "empty_russian" has a filled Polish cell, so only Russian can show that an empty
    // cell counts as a text, while a cell the row never reaches falls back to English.
    l10n.SwitchLanguageTo(SystemLanguage::Russian);
    EXPECT_EQ(l10n.Localize("empty_russian"), "");  // an empty cell inside the row stays empty
    EXPECT_EQ(l10n.Localize("only_english"), "Only English");
}

// A language the device speaks but the settings do not offer, one they offer but the kit has no
// column for, one that is offered no longer, and a machine with no language: English each time.
TEST(L10n, UnsupportedOrMissingLanguagesBecomeEnglish) {
    // An empty `logged` means the case checks no message. `storedAfter` also decides which
    // language and greeting are expected, so a new case that ends in a third language needs more
    // than a new row.
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string storedBefore;  // "local:Lang" from an earlier launch; empty for none
        std::string logged;
        std::string storedAfter;
    };
    // The stored name and the language in use can differ: German is offered, so it stays stored,
    // yet the kit lacks its column and English is shown. A stored Czech ends in English although
    // the device says Russian, whereas an unreadable name lets the device decide. LC_ALL outranks
    // LANG, which makes "C" hide ru_RU.
    const std::vector<Case> cases = {
        {"NotOffered", {{"LANG", "fr_FR.UTF-8"}}, "", "", "English"},
        {"OfferedWithoutColumn", {{"LANG", "de_DE.UTF-8"}}, "", "There is no localization for German language in LocKit, using default English language", "German"},
        {"OfferedNoLonger", {{"LANG", "ru_RU"}}, "Czech", "", "English"},
        {"CLocale", {{"LC_ALL", "C"}, {"LANG", "ru_RU"}}, "", "", "English"},
        {"UnknownStoredName", {{"LANG", "ru_RU"}}, "Klingon", "Failed to convert type SystemLanguage to string", "Russian"},
    };
    for (const auto& c : cases) {
        // The last field disables Czech: it is listed in the settings but not offered.
        Kit kit(SmallKit, Offering({{SystemLanguage::English}, {SystemLanguage::Russian}, {SystemLanguage::German},
                                    {SystemLanguage::Czech, "", true}}));
        // Capturing begins before the launches, because the expected messages are logged while the
        // language is being chosen.
        Platform::LogCapture log;
        // With a stored name two launches are needed: the first creates the store to write into,
        // the second reads the data folder afresh. Launch destroys the previous L10n, so only the
        // reference from the last call may be used. The return type is spelled out because a
        // deduced one would drop the reference.
        auto& l10n = [&]() -> L10n& {
            if (c.storedBefore.empty()) return kit.Launch(c.environment);
            kit.Launch(c.environment);
            kit.Store().SetString("local:Lang", c.storedBefore);
            return kit.Launch(c.environment);
        }();
        const bool russian = c.storedAfter == "Russian";
        EXPECT_EQ(l10n.Current(), russian ? SystemLanguage::Russian : SystemLanguage::English) << c.name;
        EXPECT_EQ(l10n.Localize("greeting"), russian ? "Здравствуйте" : "Hi") << c.name;
        EXPECT_EQ(kit.Store().GetString("local:Lang"), c.storedAfter) << c.name;
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
    }
}

// The second launch builds a new store over the same folder, so the choice has to come back from
// the saved file. The reference returned by the first launch is dead from then on.
TEST(L10n, TheChosenLanguageOutlivesARestart) {
    Kit kit(SmallKit);
    kit.Launch({{"LANG", "en_GB.UTF-8"}}).SwitchLanguageTo(SystemLanguage::Polish);
    EXPECT_EQ(kit.Store().GetString("Lang"), "Polish");

    auto& again = kit.Launch({{"LANG", "ru_RU.UTF-8"}});  // the device says otherwise; the choice stands
    EXPECT_EQ(again.Current(), SystemLanguage::Polish);
    EXPECT_EQ(again.Localize("greeting"), "Hej");
}

// A refused switch must leave everything as it was: language, texts and store. "Lang" stays absent
// here, while an accepted switch writes it, so its absence shows that the launch alone does not
// set it.
TEST(L10n, SwitchingToALanguageNotOfferedChangesNothing) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch({{"LANG", "ru_RU"}});
    try {
        l10n.SwitchLanguageTo(SystemLanguage::German);
        // FAIL records the failure and returns from the test, so the handler below sees only what
        // the switch throws.
        FAIL() << "switched to a language that is not offered";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Language German is not supported");
    }
    EXPECT_EQ(l10n.Current(), SystemLanguage::Russian);
    EXPECT_EQ(l10n.Localize("greeting"), "Здравствуйте");
    EXPECT_EQ(kit.Store().GetString("local:Lang"), "Russian");
    EXPECT_FALSE(kit.Store().HasKey("Lang"));
}

TEST(L10n, ArgumentsPluralsAndLineBreaks) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch({{"LANG", "pl_PL"}});
    // The 0 in [0|kula|kule|kul] names the argument that picks the form. In Polish 1 takes the
    // first, 22 takes the second because it ends in 2 and is not 12, and 25 takes the third.
    EXPECT_EQ(l10n.Localize("balls", {1}), "1 kula");
    EXPECT_EQ(l10n.Localize("balls", {22}), "22 kule");
    EXPECT_EQ(l10n.Localize("balls", {25}), "25 kul");
    EXPECT_EQ(l10n.Localize("lines"), "Raz\\nDwa");  // the two characters stay without arguments
    // An empty argument list is not the same as none: it still sends the text through the
    // formatting, which turns the backslash and the n into a real line break.
    EXPECT_EQ(l10n.Localize("lines", LocalizeArgs{}), "Raz\nDwa");
    EXPECT_EQ(l10n.ProcessArgsAndPlurals("{0:03d} {1} {2}", {7, "x", 2.5}), "007 x 2.5");

    l10n.SwitchLanguageTo(SystemLanguage::English);
    EXPECT_EQ(l10n.Localize("balls", {1}), "1 ball");
    // English has two forms and only 1 takes the first, so 21 is plural, unlike in Russian.
    EXPECT_EQ(l10n.Localize("balls", {21}), "21 balls");
}

TEST(L10n, ATextThatDoesNotFormatIsLoggedAndShownAsWritten) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch();
    Platform::LogCapture log;
    // The text fails twice over: index 1 is out of range with a single argument, and the last
    // brace never closes. It still gives one error and comes back unchanged.
    EXPECT_EQ(l10n.ProcessArgsAndPlurals("{1} of {", {1}), "{1} of {");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST(L10n, KeysWithAPrefixInTheKitsOrder) {
    Kit kit(SmallKit);
    auto& l10n = kit.Launch();
    // The second "greeting" row lies between the two tips in the kit, and the order holds across
    // it.
    EXPECT_EQ(l10n.GetAllWithPrefix("tip"), (std::vector<std::string>{"tipA", "tipB"}));
    // "greeting" has two rows but is listed once, and "=greeting" does not begin with the prefix.
    EXPECT_EQ(l10n.GetAllWithPrefix("gree"), (std::vector<std::string>{"greeting"}));
    EXPECT_TRUE(l10n.GetAllWithPrefix("loadingTip").empty());
}

TEST(L10n, OfferedLanguagesInTheSettingsOrder) {
    Kit kit(SmallKit, Offering({{SystemLanguage::Polish, "UI/Flags/pl"}, {SystemLanguage::Czech, "UI/Flags/cs", true},
                                {SystemLanguage::English, "UI/Flags/en"}}));
    auto& l10n = kit.Launch();
    // Polish comes first because the settings list it first; neither the kit's columns nor the
    // language in use reorder the list.
    EXPECT_EQ(l10n.GetSupportedLanguages(), (std::vector<SystemLanguage>{SystemLanguage::Polish, SystemLanguage::English}));
    EXPECT_FALSE(l10n.IsLanguageSupported(SystemLanguage::Czech));
    EXPECT_EQ(l10n.GetLanguageIcon(SystemLanguage::Czech), "UI/Flags/cs");  // disabled, yet it has its icon
    // No icon at all, as opposed to an empty path, is the answer for a language the settings do
    // not list.
    EXPECT_EQ(l10n.GetLanguageIcon(SystemLanguage::Russian), std::nullopt);
}

// A broken kit is logged and the game goes on showing keys.
TEST(L10n, ABrokenKitShowsKeys) {
    struct Case {
        const char* name;
        std::optional<std::string> kit;
        std::string logged;
    };
    // Records of empty cells are skipped by the reader, so "OnlyEmptyCells" ends like an empty
    // file. In "NeverClosedQuote" the header survives and English has its column, but the
    // greeting's record is dropped, so the key is simply unknown and no message is checked.
    const std::vector<Case> cases = {
        {"Missing", std::nullopt, "Can not load Localization Kit file. Ensure that you have Lockit.csv file under Resources folder"},
        {"Empty", "", "Localization Kit file Lockit.csv holds no rows; keys are shown instead of texts"},
        {"OnlyEmptyCells", ",,,\n,\n\"\",\n", "Localization Kit file Lockit.csv holds no rows; keys are shown instead of texts"},
        {"NoEnglishColumn", "Key,Russian\ngreeting,Привет\n", "Localization Kit has no English column; keys are shown instead of texts"},
        {"NeverClosedQuote", "Key,English\ngreeting,\"Hello\n", ""},
    };
    for (const auto& c : cases) {
        Kit kit(c.kit);
        Platform::LogCapture log;
        auto& l10n = kit.Launch();
        // Readiness means that loading is over, not that it succeeded; whoever waits for it must
        // not wait forever on a broken kit.
        EXPECT_TRUE(l10n.IsReady()) << c.name;
        EXPECT_EQ(l10n.Current(), SystemLanguage::English) << c.name;
        EXPECT_EQ(l10n.Localize("greeting"), "greeting") << c.name;
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
    }
}

TEST(L10n, TimerTexts) {
    using Corvid::Localization::LocalizedExtensions::GetLastSeconds;
    using Corvid::Localization::LocalizedExtensions::ToReadableFormat;
    Kit kit(SmallKit);
    auto& l10n = kit.Launch();
    // 3725 seconds are 3600 + 2 * 60 + 5. Beside hours the seconds appear only when the last flag
    // asks for them; beside minutes they appear unless they are zero, and the third argument
    // brings back even the zero.
    EXPECT_EQ(ToReadableFormat(l10n, 3725, false, true), "1h 2m 5s");
    EXPECT_EQ(ToReadableFormat(l10n, 3725, false, false), "1h 2m");
    EXPECT_EQ(ToReadableFormat(l10n, 120, false, false), "2m");
    EXPECT_EQ(ToReadableFormat(l10n, 120, true, false), "2m 0s");
    EXPECT_EQ(ToReadableFormat(l10n, 125, false, false), "2m 5s");
    EXPECT_EQ(ToReadableFormat(l10n, 0, false, false), "1s");
    EXPECT_EQ(GetLastSeconds(59.99), 59);
    // Fractions are cut off, not rounded, and the result never falls below 1, so a running timer
    // does not show zero or a negative number.
    EXPECT_EQ(GetLastSeconds(-5), 1);
    l10n.SwitchLanguageTo(SystemLanguage::Russian);
    EXPECT_EQ(ToReadableFormat(l10n, 3725, false, true), "1ч 2м 5с");
}

}  // namespace
