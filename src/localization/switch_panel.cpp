/*
 * Builds the language list and carries a choice through to the rest of the game. The command opens
 * the window, whose Start has the factory make one entry per supported language and gives each a
 * callback into Pick. A click then switches the L10n, fires LocalizationSwitched and closes the
 * window.
 */
#include "localization/switch_panel.h"

#include <stdexcept>

#include "localization/localized_components.h"

namespace Corvid::Localization {

void LocalizationItemView::Setup(SystemLanguage value, const std::string& name, const std::string& iconPath,
                                 std::function<void(SystemLanguage)> onPicked) {
    language = value;
    if (label) label->text = name;
    if (icon) {
        icon->sprite = iconPath;
        icon->SetEnabled(!iconPath.empty());  // no picture rather than a blank square
    }
    // Dropping the old subscription first keeps a repeated Setup from answering one click twice.
    click.Disconnect();
    if (button) click = button->OnClick().Subscribe([this, onPicked = std::move(onPicked)] { onPicked(language); });
}

LocalizationItemView& LocalizationItemFactory::Create(Platform::GameObject& parent) {
    auto& made = templates.Instantiate(std::string_view(settings.LocalizationItemPrefab), *parent.OwnerScene(), &parent);
    Platform::InjectGameObject(container, made);
    auto* view = made.GetComponentInChildren<LocalizationItemView>(true);
    if (!view) {
        // The instance already hangs under the parent, so it is destroyed before the throw rather
        // than left there as a stray entry.
        made.Destroy();
        throw std::invalid_argument("Localization item template " + settings.LocalizationItemPrefab + " has no LocalizationItemView");
    }
    return *view;
}

void LocalizationSwitchPanel::Inject(L10n& given, Platform::SignalBus& signals, LocalizationItemFactory& items) {
    l10n = &given;
    bus = &signals;
    factory = &items;
}

void LocalizationSwitchPanel::Start() {
    auto& parent = panel ? *panel : Owner();
    for (auto language : l10n->GetSupportedLanguages()) {
        auto& item = factory->Create(parent);
        item.Setup(language, l10n->Localize(LanguageNameKey(language)), l10n->GetLanguageIcon(language).value_or(""),
                   [this](SystemLanguage picked) { Pick(picked); });
        // The list does not hold this entry yet, so its size is the entry's index: with a spacing
        // of 80 the first three move down by 0, 80 and 160.
        if (auto* rect = item.Owner().GetComponent<Platform::RectTransform>())
            rect->anchoredPosition.y -= itemSpacing * static_cast<float>(localizationItems.size());
        localizationItems.push_back(&item);
    }
}

void LocalizationSwitchPanel::Pick(SystemLanguage language) {
    // The switch precedes the signal because listeners such as LocalizedText read the L10n again
    // when it fires.
    l10n->SwitchLanguageTo(language);
    bus->Fire(LocalizationSwitched{language});
    Close();
}

Platform::Task<> OpenLocalizationSwitchPanelCommand::Execute() {
    for (auto* window : builder.CurrentWindows())
        if (dynamic_cast<LocalizationSwitchPanel*>(window)) co_return;
    builder.CreateWindow<LocalizationSwitchPanel>(Ui::UiRootType::Local);
}

}  // namespace Corvid::Localization
