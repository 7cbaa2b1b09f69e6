/*
 * Turns the kit's rows into a key-to-text table for one language and formats the texts looked up
 * in it. Initialize() must run before PrepareLocalization(): the first keeps the parsed rows, the
 * second picks a column and fills the table. SwitchLanguageTo() repeats only the second step, so a
 * switch does not read the kit again. Lookups read the table alone, and the plural step also
 * depends on the current language.
 */
#include "localization/l10n.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/args.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "localization/plural_forms.h"
#include "platform/log.h"

namespace Corvid::Localization {

// "Language" is required, and a missing or unknown name throws, so one bad entry fails the whole
// settings list; the other two fields have defaults.
void from_json(const nlohmann::json& j, LocalizationItem& item) {
    const auto name = j.at("Language").get<std::string>();
    auto language = Platform::LanguageFromName(name);
    if (!language) throw std::invalid_argument("Unknown language \"" + name + "\" in LocalizationSettings");
    item.Language = *language;
    item.Icon = j.value("Icon", std::string());
    item.Disabled = j.value("Disabled", false);
}

void from_json(const nlohmann::json& j, LocalizationSettings& settings) {
    settings.LocalizationItemPrefab = j.value("LocalizationItemPrefab", std::string());
    settings.Items = j.value("Items", std::vector<LocalizationItem>());
}

std::string LocalizeArg::Text() const {
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

L10n::L10n(LocalizationSettings& settings, const Platform::Resources& resources, Platform::PreferenceStore& store,
           const Platform::IDeviceLanguage& device)
    : Settings(settings), resources(resources), store(store), storedLanguage(store, "Lang", device.Language()) {}

void L10n::Initialize() {
    // Cleared before loading, so a failed load leaves no rows of an earlier kit behind for
    // PrepareLocalization() to use.
    rows.clear();
    languages.clear();
    auto text = resources.LoadText(LockitName);
    if (!text) {
        Platform::Log::Error("Can not load Localization Kit file. Ensure that you have Lockit.csv file under Resources folder");
        return;
    }
    rows = CsvReader().Read(*text);
    if (rows.empty()) {
        Platform::Log::Error("Localization Kit file Lockit.csv holds no rows; keys are shown instead of texts");
        return;
    }
    languages = rows.front();
}

void L10n::PrepareLocalization() {
    if (!IsLanguageSupported(storedLanguage.Value())) storedLanguage.SetValue(DefaultLanguage);
    current = IsLanguageSupported(storedLanguage.Value()) ? storedLanguage.Value() : DefaultLanguage;
    texts.clear();
    textIndex.clear();

    auto columnOf = [this](SystemLanguage language) -> std::optional<size_t> {
        // The search starts after the key column's title. The min() keeps the start inside an
        // empty header, which is what a kit that failed to load leaves.
        auto it = std::find(languages.begin() + std::min<size_t>(1, languages.size()), languages.end(), Platform::LanguageName(language));
        if (it == languages.end()) return std::nullopt;
        return static_cast<size_t>(it - languages.begin());
    };
    auto column = columnOf(current);
    if (!column) {
        Platform::Log::Info(fmt::format("There is no localization for {0} language in LocKit, using default {1} language",
                                        Platform::LanguageName(current), Platform::LanguageName(DefaultLanguage)));
        // Only the language in use falls back; the stored choice stays. With Polish stored and no
        // Polish column, English is shown, and Polish returns once the kit has its column.
        current = DefaultLanguage;
        column = columnOf(current);
    }
    if (!column) {
        if (!rows.empty())
            Platform::Log::Error(fmt::format("Localization Kit has no {0} column; keys are shown instead of texts",
                                             Platform::LanguageName(DefaultLanguage)));
    } else {
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            if (row.size() < 2 || row[0].starts_with("=")) continue;
            // The reader drops empty cells at a row's end, so a missing last translation makes the
            // row short: "play,Play" read for column 2 gives "Play". An empty cell before a filled
            // one is kept, so "play,Play,,Jouer" gives an empty text for column 2.
            Store(row[0], *column < row.size() ? row[*column] : row[1]);
        }
    }
    Platform::Log::Info(fmt::format("{0} localization loaded", Platform::LanguageName(current)));
    // Set even when no column was found, since lookups still answer with the key.
    isReady = true;
}

void L10n::Store(const std::string& key, const std::string& text) {
    // The index offered is the place a new entry would take. For rows a, b, a the third finds a at
    // 0 and overwrites its text, so the table keeps two entries.
    auto [it, added] = textIndex.try_emplace(key, texts.size());
    if (added) texts.emplace_back(key, text);
    else texts[it->second].second = text;  // a later row of the same key wins, in the first one's place
}

std::string L10n::GetLocalizedTextFor(const std::string& key) const {
    auto it = textIndex.find(key);
    return it == textIndex.end() ? key : texts[it->second].second;
}

std::string L10n::Localize(const std::string& key, const LocalizeArgs& args) const {
    return ProcessArgsAndPlurals(GetLocalizedTextFor(key), args);
}

std::string L10n::ProcessArgsAndPlurals(const std::string& localized, const LocalizeArgs& args) const {
    std::string text = localized;
    try {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        // Arguments go in with their own types, not as Text(), so a number can take a numeric
        // format specification.
        for (const auto& arg : args) std::visit([&store](const auto& v) { store.push_back(v); }, arg.Value());
        text = fmt::vformat(localized, store);
    } catch (const fmt::format_error& e) {
        Platform::Log::Error(fmt::format("Localized text \"{0}\" does not format with {1} argument(s): {2}",
                                         Platform::Excerpt(localized), args.size(), e.what()));
    }
    std::vector<std::string> argumentTexts;
    for (const auto& arg : args) argumentTexts.push_back(arg.Text());
    // Plural constructions hold no braces, so they come through the formatting unchanged. They are
    // given the arguments separately because the formatted text no longer shows which number came
    // from which argument.
    text = ProcessPluralForms(std::move(text), argumentTexts, current);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Runs last, so a backslash and "n" that came in with an argument also become a line
        // break. A lone backslash at the end of the text is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> L10n::GetAllWithPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (const auto& [key, text] : texts)
        if (key.starts_with(prefix)) keys.push_back(key);
    return keys;
}

std::vector<SystemLanguage> L10n::GetSupportedLanguages() const {
    std::vector<SystemLanguage> supported;
    for (const auto& item : Settings.Items)
        if (!item.Disabled) supported.push_back(item.Language);
    return supported;
}

bool L10n::IsLanguageSupported(SystemLanguage language) const {
    auto supported = GetSupportedLanguages();
    return std::find(supported.begin(), supported.end(), language) != supported.end();
}

std::optional<std::string> L10n::GetLanguageIcon(SystemLanguage language) const {
    // Disabled languages are found too. A listed language without a picture gives an empty string,
    // and only an unlisted one gives nullopt.
    for (const auto& item : Settings.Items)
        if (item.Language == language) return item.Icon;
    return std::nullopt;
}

void L10n::SwitchLanguageTo(SystemLanguage newLanguage) {
    // Checked before anything is written, so a refused language leaves the preference, the current
    // language and the table as they were.
    if (!IsLanguageSupported(newLanguage))
        throw std::invalid_argument(fmt::format("Language {0} is not supported", Platform::LanguageName(newLanguage)));
    store.SetString("Lang", Platform::LanguageName(newLanguage));
    storedLanguage.SetValue(newLanguage);
    PrepareLocalization();
}

}  // namespace Corvid::Localization
