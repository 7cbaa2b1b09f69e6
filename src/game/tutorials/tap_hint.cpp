/*
 * Start decides once whether the hint stays; if it does, the tap subscription made there leads to
 * OnFirstTap, which stores the flag and hides the object.
 */
#include "game/tutorials/tap_hint.h"

namespace Orvane::Splotter {

void TapHint::Inject(Orvane::Input::IInputProvider& input, Levels::ILevelProvider& levels, Platform::PreferenceStore& store,
                     Corvid::Localization::L10n& l10n) {
    inputProvider = &input;
    levelProvider = &levels;
    preferences = &store;
    localization = &l10n;
}

void TapHint::Start() {
    hasShown = std::make_unique<Corvid::Utils::LocalStoredValue<bool>>(*preferences, StoredKey, false);
    if (levelProvider->CurrentLevelNumber() != 1 || hasShown->Value()) {
        Owner().SetActive(false);
        // Leaving before the subscription means that taps on other levels don't set the flag.
        return;
    }
    if (!label) label = Owner().GetComponentInChildren<Platform::Text>(true);
    if (label && !hintKey.empty()) label->text = localization->Localize(hintKey);
    tap = inputProvider->OnTap().Subscribe([this](glm::vec2) { OnFirstTap(); });
}

void TapHint::OnFirstTap() {
    // Ends the subscription first, so later taps don't come back here.
    tap.Disconnect();
    hasShown->SetValue(true);
    Owner().SetActive(false);
}

}  // namespace Orvane::Splotter
