#pragma once
// L10n: the player's texts from the localization kit, the CSV text resource "Lockit". Its header row
// names the languages (cell 1 titles the key column); every other row is a key and its text in each
// language. Rows whose key starts with "=" separate sections and rows with one cell are skipped.
//
// The language is the stored choice (preference "local:Lang", first the device's language), English
// when that is not supported (LocalizationSettings lists the supported ones) or has no column. A row
// shorter than the chosen column shows its first language's text. A missing key shows the key.
//
// A broken kit never stops the game: a missing or empty resource, or no English column, is logged
// and the keys are shown.

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "localization/csv_reader.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/prefs.h"

namespace Corvid::Localization {

using Platform::SystemLanguage;

struct LocalizationItem {
    SystemLanguage Language = SystemLanguage::English;
    std::string Icon;  // resource path of the language's picture; empty for none
    bool Disabled = false;
};

// "Settings/LocalizationSettings": the languages offered, in the order the switch panel lists them.
struct LocalizationSettings : Platform::SettingsAsset {
    std::string LocalizationItemPrefab;  // template of one entry of the switch panel
    std::vector<LocalizationItem> Items;
};
void from_json(const nlohmann::json& j, LocalizationItem& item);  // "Language" by name
void from_json(const nlohmann::json& j, LocalizationSettings& settings);

// Signals.
struct OpenLocalizationSwitchPanel {};
struct LocalizationSwitched {
    Platform::SystemLanguage SystemLanguage = Platform::SystemLanguage::English;  // the new language
};

// One argument of a localized text: what "{0}" formats, and what a plural construction counts.
class LocalizeArg {
public:
    template <class N>
        requires std::is_integral_v<N> && (!std::is_same_v<N, bool>)
    LocalizeArg(N number) : value(static_cast<long long>(number)) {}  // NOLINT: arguments are written plainly
    LocalizeArg(double number) : value(number) {}                     // NOLINT
    LocalizeArg(std::string text) : value(std::move(text)) {}         // NOLINT
    LocalizeArg(const char* text) : value(std::string(text)) {}       // NOLINT

    std::string Text() const;  // the plain text form ("3", "2.5", the text)
    const std::variant<long long, double, std::string>& Value() const { return value; }

private:
    std::variant<long long, double, std::string> value;
};
using LocalizeArgs = std::vector<LocalizeArg>;

class L10n {
public:
    static constexpr const char* LockitName = "Lockit";
    static constexpr SystemLanguage DefaultLanguage = SystemLanguage::English;

    L10n(LocalizationSettings& settings, const Platform::Resources& resources, Platform::PreferenceStore& store,
         const Platform::IDeviceLanguage& device);

    const LocalizationSettings& Settings;

    // Reads and parses the kit.
    void Initialize();
    // Chooses the language and loads its texts.
    void PrepareLocalization();

    SystemLanguage Current() const { return current; }
    bool IsReady() const { return isReady; }

    std::string Localize(const std::string& key) const { return GetLocalizedTextFor(key); }
    std::string Localize(const std::string& key, const LocalizeArgs& args) const;
    std::string GetLocalizedTextFor(const std::string& key) const;
    // "{0}"-style arguments first, then the plural constructions, then "\n" written as two
    // characters becomes a line break. A text that does not format is logged and kept as written.
    std::string ProcessArgsAndPlurals(const std::string& localized, const LocalizeArgs& args) const;
    // Keys of the current table starting with `prefix`, in the kit's order.
    std::vector<std::string> GetAllWithPrefix(const std::string& prefix) const;

    std::vector<SystemLanguage> GetSupportedLanguages() const;
    bool IsLanguageSupported(SystemLanguage language) const;
    std::optional<std::string> GetLanguageIcon(SystemLanguage language) const;

    // Throws std::invalid_argument "Language {0} is not supported" and changes nothing for a
    // language the settings do not offer.
    void SwitchLanguageTo(SystemLanguage newLanguage);

private:
    void Store(const std::string& key, const std::string& text);

    const Platform::Resources& resources;
    Platform::PreferenceStore& store;
    SystemLanguage current = DefaultLanguage;
    bool isReady = false;
    std::vector<std::pair<std::string, std::string>> texts;  // key and text, in the kit's order
    std::unordered_map<std::string, size_t> textIndex;       // key to its place in `texts`
    Corvid::Utils::LocalStoredValue<SystemLanguage> storedLanguage;
    CsvRow languages;            // the header row
    std::vector<CsvRow> rows;    // every row of the kit, the header included
};

}  // namespace Corvid::Localization
