#pragma once
// Components that keep what they show in the current language. Each is injected with the L10n (and
// the signal bus where it listens to LocalizationSwitched) before it wakes.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "localization/l10n.h"
#include "platform/async.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/util.h"

namespace Corvid::Localization {

// Shows the text of `key`, formatted with its arguments when it has any, and shows it again after
// every language switch. Made before the kit is loaded (the loading screen), it keeps its authored
// text until the texts are ready.
class LocalizedText final : public Platform::Component, public Platform::InjectedByMethod<LocalizedText> {
public:
    std::string key;                 // authored
    Platform::Text* text = nullptr;  // authored

    void Inject(L10n& l10n, Platform::SignalBus& bus, const Platform::AsyncClock& clock);
    // New arguments ("{0}", plural counts); shown at once once the component has started.
    void SetArguments(LocalizeArgs arguments);
    void SetKey(std::string newKey);

protected:
    void Start() override;
    void OnDestroy() override { switched.Disconnect(); }

private:
    void Show();
    Platform::Task<> ShowWhenReady();

    L10n* l10n = nullptr;
    Platform::SignalBus* bus = nullptr;
    const Platform::AsyncClock* clock = nullptr;
    LocalizeArgs arguments;
    bool started = false;
    Platform::Connection switched;
    Platform::Lifetime alive;  // last: a wait that resumes after the text is gone does nothing
};

// A tip while loading: once the texts are ready, one "loadingTip…" text chosen at random.
class LoadingTipView final : public Platform::Component, public Platform::InjectedByMethod<LoadingTipView> {
public:
    static constexpr float PollSeconds = 0.25f;
    Platform::Text* text = nullptr;  // authored

    void Inject(L10n& l10n, const Platform::AsyncClock& clock) {
        this->l10n = &l10n;
        this->clock = &clock;
    }

protected:
    void Start() override;

private:
    Platform::Task<> ShowWhenReady();

    L10n* l10n = nullptr;
    const Platform::AsyncClock* clock = nullptr;
    std::minstd_rand random{std::random_device{}()};
    Platform::Lifetime alive;  // last: a poll that resumes after the view is gone does nothing
};

struct FontSubstitution {
    std::string Font;          // font resource path
    std::string CyrillicFont;  // what replaces it for a language written in Cyrillic
};
void from_json(const nlohmann::json& j, FontSubstitution& substitution);

// Belarusian, Bulgarian, Russian and Ukrainian are written in Cyrillic.
bool IsCyrillicLanguage(SystemLanguage language);

class LocalizedFontsView final : public Platform::Component, public Platform::InjectedByMethod<LocalizedFontsView> {
public:
    std::vector<FontSubstitution> fonts;  // authored

    void Inject(L10n& l10n) { this->l10n = &l10n; }
    // The Cyrillic substitute of `font` when the current language is Cyrillic, else `font`.
    std::string GetLocalizedFont(const std::string& font) const;
    bool IsCyrillic() const;

private:
    L10n* l10n = nullptr;
};

// The current language's icon and name ("langName" + its name); a click opens the switch panel.
class OpenLocalizationSwitchButton final : public Platform::Component,
                                           public Platform::InjectedByMethod<OpenLocalizationSwitchButton> {
public:
    Platform::Image* icon = nullptr;          // authored
    Platform::Text* languageName = nullptr;   // authored
    Platform::Button* button = nullptr;       // authored

    void Inject(L10n& l10n, Platform::SignalBus& bus);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    L10n* l10n = nullptr;
    Platform::SignalBus* bus = nullptr;
    Platform::Connection switched;
    Platform::Connection click;
};

// A note for content authors on which key a text uses; it does nothing.
class LocalizationHint final : public Platform::Component {
public:
    std::string localizationKeyHint;
};

// "langName" + the language's name: the key of a language's own name.
std::string LanguageNameKey(SystemLanguage language);

}  // namespace Corvid::Localization
