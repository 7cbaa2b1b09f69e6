#pragma once
// The language switch: a window listing the supported languages, one entry each, made from the
// settings' entry template. Picking one switches the language, announces it and closes the window.

#include <functional>
#include <string>
#include <vector>

#include "core/core.h"
#include "localization/l10n.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "ui/ui.h"

namespace Corvid::Localization {

// One language in the panel: its name in the current language, its icon, a button.
class LocalizationItemView final : public Platform::Component {
public:
    Platform::Text* label = nullptr;     // authored
    Platform::Image* icon = nullptr;     // authored
    Platform::Button* button = nullptr;  // authored

    void Setup(SystemLanguage language, const std::string& name, const std::string& iconPath, std::function<void(SystemLanguage)> onPicked);
    SystemLanguage Language() const { return language; }

protected:
    void OnDestroy() override { click.Disconnect(); }

private:
    SystemLanguage language = SystemLanguage::English;
    Platform::Connection click;
};

// Makes entries from LocalizationSettings.LocalizationItemPrefab, injected, under a parent.
class LocalizationItemFactory {
public:
    LocalizationItemFactory(const Platform::TemplateBuilder& templates, Platform::DiContainer& container, const LocalizationSettings& settings)
        : templates(templates), container(container), settings(settings) {}

    // Throws when the template is missing or has no LocalizationItemView.
    LocalizationItemView& Create(Platform::GameObject& parent);

private:
    const Platform::TemplateBuilder& templates;
    Platform::DiContainer& container;
    const LocalizationSettings& settings;
};

class LocalizationSwitchPanel final : public Ui::Window<>, public Platform::InjectedByMethod<LocalizationSwitchPanel> {
public:
    Platform::GameObject* panel = nullptr;               // authored: where the entries go
    float itemSpacing = 0.0f;                            // authored: each entry this far below the one before
    std::vector<LocalizationItemView*> localizationItems;  // made when the panel starts

    void Inject(L10n& l10n, Platform::SignalBus& bus, LocalizationItemFactory& factory);

protected:
    void Start() override;

private:
    void Pick(SystemLanguage language);

    L10n* l10n = nullptr;
    Platform::SignalBus* bus = nullptr;
    LocalizationItemFactory* factory = nullptr;
};

// Opens the switch panel on the local root unless one is open already.
class OpenLocalizationSwitchPanelCommand final : public Command {
public:
    explicit OpenLocalizationSwitchPanelCommand(Ui::UiBuilder& builder) : builder(builder) {}

protected:
    Platform::Task<> Execute() override;

private:
    Ui::UiBuilder& builder;
};

}  // namespace Corvid::Localization
