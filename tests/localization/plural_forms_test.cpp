// Plural constructions: the rule of each language, how constructions are found, and what is inserted.

#include <gtest/gtest.h>

#include "localization/plural_forms.h"
#include "platform/log.h"

namespace {

using Corvid::Localization::FindPluralConstruction;
using Corvid::Localization::InsertedForm;
using Corvid::Localization::PluralForm;
using Corvid::Localization::PluralFormFor;
using Corvid::Localization::ProcessPluralForms;
using Platform::SystemLanguage;

// One row of the table below: the category that a language must give a number. The number is
// signed because negative counts are sorted too.
struct PluralCase {
    SystemLanguage language;
    long long number;
    PluralForm form;
};

// Gives a category the same word that stands in its place in "[0|one|few|many]". One expected
// string therefore checks both the rule and the inserted text, and a failure prints a word instead
// of an enum value.
std::string Slot(PluralForm form) { return form == PluralForm::One ? "one" : form == PluralForm::Few ? "few" : "many"; }

// The sample numbers of each language's categories. Polish 21 and Russian 21 part ways: the one
// rule that would serve both is the fault to catch.
TEST(PluralForms, EachLanguageSortsItsSampleNumbers) {
    using L = SystemLanguage;
    using F = PluralForm;
    // Russian goes by the last digits: 21 and 101 end in 1 and take One, but 11 and 111 end in 11
    // and take Many, and the sign is ignored, so -21 sorts like 21. Polish keeps One for 1 alone,
    // yet 22 and 104 are still Few. Czech looks at the whole number, so 4 is Few and 22 is Many.
    // French counts 0 as One, and Japanese has Many even for 1.
    const std::vector<PluralCase> cases = {
        {L::English, 1, F::One},   {L::English, 2, F::Many},  {L::English, 0, F::Many},  {L::English, 21, F::Many},
        {L::Russian, 1, F::One},   {L::Russian, 2, F::Few},   {L::Russian, 5, F::Many},  {L::Russian, 11, F::Many},
        {L::Russian, 21, F::One},  {L::Russian, 22, F::Few},  {L::Russian, 25, F::Many}, {L::Russian, 12, F::Many},
        {L::Russian, 0, F::Many},  {L::Russian, 111, F::Many}, {L::Russian, 101, F::One}, {L::Russian, -21, F::One},
        {L::Polish, 1, F::One},    {L::Polish, 2, F::Few},    {L::Polish, 5, F::Many},   {L::Polish, 12, F::Many},
        {L::Polish, 22, F::Few},   {L::Polish, 21, F::Many},  {L::Polish, 0, F::Many},   {L::Polish, 104, F::Few},
        {L::Ukrainian, 3, F::Few}, {L::Czech, 4, F::Few},     {L::Czech, 22, F::Many},   {L::French, 0, F::One},
        {L::Japanese, 1, F::Many},
    };
    for (const auto& c : cases) {
        const auto name = Platform::LanguageName(c.language) + " " + std::to_string(c.number);
        EXPECT_EQ(Slot(PluralFormFor(c.language, c.number)), Slot(c.form)) << name;
        // The slot is the construction's form in that place.
        EXPECT_EQ(ProcessPluralForms("[0|one|few|many]", {std::to_string(c.number)}, c.language), Slot(c.form)) << name;
    }
}

// Russian 25 is Many, a slot that two forms leave empty, so the second form fills it. Russian 3 is
// Few and reaches that same form directly.
TEST(PluralForms, ATwoFormConstructionUsesItsSecondFormForTheThird) {
    EXPECT_EQ(ProcessPluralForms("2 [0|ball|balls]", {"2"}, SystemLanguage::English), "2 balls");
    EXPECT_EQ(ProcessPluralForms("1 [0|ball|balls]", {"1"}, SystemLanguage::English), "1 ball");
    EXPECT_EQ(ProcessPluralForms("[0|day|days]", {"25"}, SystemLanguage::Russian), "days");
    EXPECT_EQ(ProcessPluralForms("[0|day|days]", {"3"}, SystemLanguage::Russian), "days");
}

TEST(PluralForms, EveryConstructionIsReplacedEachByItsOwnArgument) {
    // The digit before the brackets names an argument, and the number printed nearby plays no
    // part. Argument 0 is "5", Many in Polish, and serves two constructions. Argument 1 is "1", so
    // the middle one gives "kula" although the text beside it says 5.
    EXPECT_EQ(ProcessPluralForms("[0|Został|Zostały|Zostało] 5 [1|kula|kule|kul], [0|Został|Zostały|Zostało] znowu", {"5", "1"},
                                 SystemLanguage::Polish),
              "Zostało 5 kula, Zostało znowu");
}

// Forms are text: "$0" and "$1" are not groups of a match, "$$" gives one "$".
TEST(PluralForms, FormsAreInsertedAsWritten) {
    // Russian 1, 2 and 5 pick the three forms in turn, so each kind of dollar text passes through
    // the replacement once.
    const std::string text = "[0|$1 off|$0 each|cost $$5 ${single}]";
    EXPECT_EQ(ProcessPluralForms(text, {"1"}, SystemLanguage::Russian), "$1 off");
    EXPECT_EQ(ProcessPluralForms(text, {"2"}, SystemLanguage::Russian), "$0 each");
    EXPECT_EQ(ProcessPluralForms(text, {"5"}, SystemLanguage::Russian), "cost $5 ${single}");
    // Pairs are taken from the left: the first two signs become one and the unpaired third stays,
    // leaving two.
    EXPECT_EQ(InsertedForm("$$$"), "$$");
    EXPECT_EQ(InsertedForm("$"), "$");
}

TEST(PluralForms, AMissingOrNonIntegerArgumentTakesTheThirdFormAndIsLogged) {
    // Must exist before the calls whose messages are checked.
    Platform::LogCapture log;
    // Indexes start at zero, so a list of one has no argument 1. The argument that is there would
    // have given "one", which shows it is not used as a substitute.
    EXPECT_EQ(ProcessPluralForms("[1|one|few|many]", {"1"}, SystemLanguage::Russian), "many");
    EXPECT_TRUE(log.Contains("Not enough parameters in localized string. Number of parameters is 1, but argNumber is 1 in plural "
                             "forms construction [1|one|few|many]. Replacing with plural5 form."));
    // Cutting 2.5 down to 2 would give "few"; the whole text has to be an integer.
    EXPECT_EQ(ProcessPluralForms("[0|one|few|many]", {"2.5"}, SystemLanguage::Russian), "many");
    EXPECT_TRUE(log.Contains("Cannot parse argument 0, which is 2.5. Problem in plural forms construction [0|one|few|many]. "
                             "Replacing it with plural5 form."));
    // Twenty digits do not fit in a long long. Overflow counts as a failed parse and does not wrap
    // to some other number.
    EXPECT_EQ(ProcessPluralForms("[0|one|few|many]", {"99999999999999999999"}, SystemLanguage::Russian), "many");
}

TEST(PluralForms, OnlyCompleteConstructionsOnOneLineAreFound) {
    // In order: a single form, no closing bracket, a letter as index, a line break inside either
    // form, a two-digit index, no index at all, and a bracket that ends the text. The index is one
    // digit, so a construction can reach arguments 0 to 9 only.
    const std::vector<std::string> untouched = {"[0|one]", "[0|one|few", "[a|one|few]", "[0|one\n|few]", "[0|one|few\n]", "[12|a|b]",
                                                "plain [text]", "["};
    for (const auto& text : untouched) {
        EXPECT_FALSE(FindPluralConstruction(text)) << text;
        EXPECT_EQ(ProcessPluralForms(text, {"1"}, SystemLanguage::English), text);
    }
    // The search has to pass over "[x|y]", which has no index, and go on to the later bracket.
    auto found = FindPluralConstruction("x [x|y] [3|a|b|c|d] z");
    ASSERT_TRUE(found);
    // The match includes both brackets, so it covers the full span that the chosen form replaces.
    EXPECT_EQ(found->match, "[3|a|b|c|d]");
    EXPECT_EQ(found->argument, 3);
    EXPECT_EQ(found->one, "a");
    EXPECT_EQ(found->few, "b");
    EXPECT_EQ(found->many, "c|d");  // the third form runs to the closing bracket
}

}  // namespace
