#pragma once
// Plural forms inside localized texts. A construction "[N|one|few|many]" (N one digit, the argument
// number; "[N|one|other]" has no third form and uses the second for it) is replaced by the form the
// language's plural rule picks for the integer value of argument N.
//
// A rule sorts a number into the construction's three slots: one, few, many. Languages with only
// one and other put "other" in the third slot, which a two-form construction fills from its second
// form, so "[0|ball|balls]" serves English as "[0|piłka|piłki|piłek]" serves Polish. Rules look at
// the magnitude only, as the plural categories of every language do.
//
// A form is inserted as written ("$1" stays "$1"), except that "$$" gives one "$", as kit texts
// written for the older pattern-replacement insertion expect.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locale.h"

namespace Corvid::Localization {

enum class PluralForm { One, Few, Many };

PluralForm PluralFormFor(Platform::SystemLanguage language, long long number);

// The first construction in `text`: a form runs up to the next "|" or "]" and never over a line break.
struct PluralConstruction {
    std::string_view match;  // the whole construction, brackets included
    int argument = 0;
    std::string_view one, few, many;  // `many` is `few` when the construction has two forms
};
std::optional<PluralConstruction> FindPluralConstruction(std::string_view text);

// A form as it is to appear: "$$" becomes "$", nothing else changes.
std::string InsertedForm(std::string_view form);

// Replaces every construction in `text`, choosing each form by the argument's text in `arguments`
// (an integer); a missing or non-integer argument is logged and the third form is used.
std::string ProcessPluralForms(std::string text, const std::vector<std::string>& arguments, Platform::SystemLanguage language);

}  // namespace Corvid::Localization
