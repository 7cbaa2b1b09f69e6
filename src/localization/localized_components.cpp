/*
 * Keeps texts, fonts and the language button in step with the current language of the L10n. Texts
 * and tips may start before the L10n is ready, so they wait in coroutines that stop once their
 * component is gone. LocalizedText and the button redraw on LocalizationSwitched, the loading tip
 * is drawn once, and the font lookup reads the language at each call. Injection must come before
 * Start, which uses the injected pointers unchecked.
 */
#include "localization/localized_components.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Corvid::Localization {

void LocalizedText::Inject(L10n& given, Platform::SignalBus& signals, const Platform::AsyncClock& frames) {
    l10n = &given;
    bus = &signals;
    clock = &frames;
}

// Before Start the values are only stored; the first Show picks them up.
void LocalizedText::SetArguments(LocalizeArgs values) {
    arguments = std::move(values);
    if (started) Show();
}

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    if (started) Show();
}

void LocalizedText::Start() {
    started = true;
    if (l10n->IsReady()) Show();
    else ShowWhenReady();
    // Subscribed even while the wait is running: a switch that comes too early stops at Show's
    // readiness test and leaves the authored text.
    switched = bus->Subscribe<LocalizationSwitched>([this] { Show(); });
}

Platform::Task<> LocalizedText::ShowWhenReady() {
    const auto token = alive.Guard();
    while (!l10n->IsReady()) {
        co_await clock->NextFrame();
        if (!token.Alive()) co_return;
    }
    Show();
}

void LocalizedText::Show() {
    if (!text || !l10n || !l10n->IsReady()) return;
    text->text = arguments.empty() ? l10n->Localize(key) : l10n->Localize(key, arguments);
}

void LoadingTipView::Start() {
    if (text) text->text.clear();
    ShowWhenReady();
}

Platform::Task<> LoadingTipView::ShowWhenReady() {
    const auto token = alive.Guard();
    while (!l10n->IsReady()) {
        co_await clock->Seconds(PollSeconds);
        if (!token.Alive()) co_return;
    }
    auto keys = l10n->GetAllWithPrefix("loadingTip");
    // Empty has to leave first: the distribution includes both ends, and size() - 1 on zero would
    // wrap to the largest size_t. Three keys give indexes 0 to 2.
    if (keys.empty() || !text) co_return;
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    text->text = l10n->Localize(keys[pick(random)]);
}

// A missing field becomes an empty string, so an entry without CyrillicFont makes GetLocalizedFont
// return an empty path.
void from_json(const nlohmann::json& j, FontSubstitution& substitution) {
    substitution.Font = j.value("Font", std::string());
    substitution.CyrillicFont = j.value("CyrillicFont", std::string());
}

bool IsCyrillicLanguage(SystemLanguage language) {
    return language == SystemLanguage::Belarusian || language == SystemLanguage::Bulgarian ||
           language == SystemLanguage::Russian || language == SystemLanguage::Ukrainian;
}

bool LocalizedFontsView::IsCyrillic() const { return l10n && IsCyrillicLanguage(l10n->Current()); }

std::string LocalizedFontsView::GetLocalizedFont(const std::string& font) const {
    if (!IsCyrillic()) return font;
    // The path must match exactly, and the first matching entry wins.
    for (const auto& substitution : fonts)
        if (substitution.Font == font) return substitution.CyrillicFont;
    return font;
}

std::string LanguageNameKey(SystemLanguage language) { return fmt::format("langName{0}", Platform::LanguageName(language)); }

void OpenLocalizationSwitchButton::Inject(L10n& given, Platform::SignalBus& signals) {
    l10n = &given;
    bus = &signals;
}

void OpenLocalizationSwitchButton::Start() {
    Refresh();
    switched = bus->Subscribe<LocalizationSwitched>([this] { Refresh(); });
    if (button) click = button->OnClick().Subscribe([this] { bus->Fire<OpenLocalizationSwitchPanel>(); });
}

// Both handlers capture this, so neither may outlive the component.
void OpenLocalizationSwitchButton::OnDestroy() {
    switched.Disconnect();
    click.Disconnect();
}

void OpenLocalizationSwitchButton::Refresh() {
    const auto language = l10n->Current();
    if (icon) {
        icon->sprite = l10n->GetLanguageIcon(language).value_or("");
        icon->SetEnabled(!icon->sprite.empty());  // no picture rather than a blank square
    }
    if (languageName) languageName->text = l10n->Localize(LanguageNameKey(language));
}

}  // namespace Corvid::Localization
