/*
 * Turns plural constructions in a text into the form that fits a number in a given language.
 * ProcessPluralForms repeatedly asks FindPluralConstruction for the first construction left, lets
 * ChooseForm read its argument and apply PluralFormFor, and writes the form in its place. No state
 * is kept between calls; the views passed between these steps point into the text being processed,
 * so they hold only until it is replaced.
 */
#include "localization/plural_forms.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Localization {

namespace {

using Platform::SystemLanguage;

enum class Rule { OneOther, NoPlural, EastSlavic, Polish, Czech, French, Romanian, Lithuanian };

// Languages without a case count by OneOther. A new Rule also needs a branch in PluralFormFor, or
// its numbers fall through to Many.
Rule RuleOf(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian:
    case SystemLanguage::Belarusian:
    case SystemLanguage::SerboCroatian: return Rule::EastSlavic;
    case SystemLanguage::Polish: return Rule::Polish;
    case SystemLanguage::Czech:
    case SystemLanguage::Slovak: return Rule::Czech;
    case SystemLanguage::French: return Rule::French;
    case SystemLanguage::Romanian: return Rule::Romanian;
    case SystemLanguage::Lithuanian: return Rule::Lithuanian;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
    case SystemLanguage::Japanese:
    case SystemLanguage::Korean:
    case SystemLanguage::Thai:
    case SystemLanguage::Vietnamese:
    case SystemLanguage::Indonesian: return Rule::NoPlural;
    default: return Rule::OneOther;
    }
}

bool Within(unsigned long long value, unsigned long long low, unsigned long long high) { return value >= low && value <= high; }

}  // namespace

PluralForm PluralFormFor(SystemLanguage language, long long number) {
    // Negating in unsigned arithmetic gives the magnitude even for the lowest long long, where a
    // signed negation would overflow. So -3 counts as 3.
    const unsigned long long n = number < 0 ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    const auto r10 = n % 10, r100 = n % 100;
    switch (RuleOf(language)) {
    case Rule::NoPlural: return PluralForm::Many;
    case Rule::OneOther: return n == 1 ? PluralForm::One : PluralForm::Many;
    case Rule::French: return n <= 1 ? PluralForm::One : PluralForm::Many;
    // Compares the whole number, not its last digit: 3 is Few but 23 is Many.
    case Rule::Czech: return n == 1 ? PluralForm::One : Within(n, 2, 4) ? PluralForm::Few : PluralForm::Many;
    case Rule::Romanian:
        // 0, 2 to 19 and 102 to 119 are Few; 20 is Many.
        return n == 1 ? PluralForm::One : (n == 0 || Within(r100, 2, 19)) ? PluralForm::Few : PluralForm::Many;
    case Rule::Lithuanian:
        // The teens go first because their last digit would mislead: 11 is Many, while 21 is One
        // and 22 is Few. Round tens such as 30 are Many.
        if (Within(r100, 11, 19)) return PluralForm::Many;
        return r10 == 1 ? PluralForm::One : r10 >= 2 ? PluralForm::Few : PluralForm::Many;
    case Rule::Polish:
        if (n == 1) return PluralForm::One;
        // Only 1 itself is One, so 21 is Many. 22 is Few, but 12 and 112 are Many.
        return Within(r10, 2, 4) && !Within(r100, 12, 14) ? PluralForm::Few : PluralForm::Many;
    case Rule::EastSlavic:
        // Here 21 and 101 are One, unlike in Polish. 11 and 111 are Many, so the teens must be
        // ruled out before the last digit is read.
        if (Within(r100, 11, 19)) return PluralForm::Many;
        return r10 == 1 ? PluralForm::One : Within(r10, 2, 4) ? PluralForm::Few : PluralForm::Many;
    }
    return PluralForm::Many;
}

// The result's views point into the caller's text, which must stay alive and unchanged while they
// are used. A "[" that does not open a valid construction is passed over and the search resumes at
// the next one.
std::optional<PluralConstruction> FindPluralConstruction(std::string_view text) {
    for (size_t start = text.find('['); start != std::string_view::npos; start = text.find('[', start + 1)) {
        // The length test comes first to keep both index reads in range. Only one digit fits, so
        // "[10|a|b]" is left as plain text.
        if (start + 2 >= text.size() || text[start + 1] < '0' || text[start + 1] > '9' || text[start + 2] != '|') continue;
        const size_t lineEnd = std::min(text.find('\n', start), text.size());
        const size_t oneBegin = start + 3;
        const size_t oneEnd = text.find('|', oneBegin);
        if (oneEnd == std::string_view::npos || oneEnd >= lineEnd) continue;
        // The second form ends at the first "|" that has a "]" after it on the line, or at a "]".
        const size_t fewBegin = oneEnd + 1;
        const size_t close = text.find(']', fewBegin);
        if (close == std::string_view::npos || close >= lineEnd) continue;
        const size_t bar = text.find('|', fewBegin);
        PluralConstruction found;
        found.argument = text[start + 1] - '0';
        found.one = text.substr(oneBegin, oneEnd - oneBegin);
        // In "[0|ball|balls]" the second form begins at 8 and "]" is at 13. No further "|" exists,
        // so bar is npos, which is larger than close, and the two-form branch is taken.
        if (bar < close) {
            found.few = text.substr(fewBegin, bar - fewBegin);
            found.many = text.substr(bar + 1, close - bar - 1);
        } else {
            found.few = found.many = text.substr(fewBegin, close - fewBegin);
        }
        found.match = text.substr(start, close + 1 - start);
        return found;
    }
    return std::nullopt;
}

// Pairs are consumed from left to right, so "$$$" becomes "$$": the first two give one "$" and the
// last stands alone.
std::string InsertedForm(std::string_view form) {
    std::string out;
    out.reserve(form.size());
    for (size_t i = 0; i < form.size(); ++i) {
        out += form[i];
        if (form[i] == '$' && i + 1 < form.size() && form[i + 1] == '$') ++i;
    }
    return out;
}

namespace {

std::string_view ChooseForm(const PluralConstruction& c, const std::vector<std::string>& arguments, SystemLanguage language) {
    if (static_cast<size_t>(c.argument) >= arguments.size()) {
        Platform::Log::Warning(fmt::format(
            "Not enough parameters in localized string. Number of parameters is {0}, but argNumber is {1} in plural forms "
            "construction {2}. Replacing with plural5 form.",
            arguments.size(), c.argument, c.match));
        return c.many;
    }
    const std::string& text = arguments[c.argument];
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole argument must be an integer: "2.5" stops parsing at the point, and a number too
    // large for long long reports an error. Both end in the third form.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Platform::Log::Warning(fmt::format(
            "Cannot parse argument {0}, which is {1}. Problem in plural forms construction {2}. Replacing it with plural5 form.",
            c.argument, text, c.match));
        return c.many;
    }
    switch (PluralFormFor(language, number)) {
    case PluralForm::One: return c.one;
    case PluralForm::Few: return c.few;
    case PluralForm::Many: return c.many;
    }
    return c.many;
}

}  // namespace

std::string ProcessPluralForms(std::string text, const std::vector<std::string>& arguments, SystemLanguage language) {
    // Every pass replaces a construction by a shorter text, so the loop ends.
    while (auto construction = FindPluralConstruction(text)) {
        const std::string match(construction->match);
        // InsertedForm makes a copy, so the form no longer depends on text when text is
        // overwritten below.
        const std::string form = InsertedForm(ChooseForm(*construction, arguments, language));
        std::string out;
        size_t from = 0;
        // Identical constructions name the same argument and get the same form, so one pass
        // replaces them all. With 1 and 3 in English, "[0|ball|balls], [1|ball|balls]" becomes
        // "ball, [1|ball|balls]" and, on the next pass, "ball, balls".
        for (size_t at = text.find(match); at != std::string::npos; at = text.find(match, from)) {
            out.append(text, from, at - from);
            out += form;
            from = at + match.size();
        }
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

}  // namespace Corvid::Localization
