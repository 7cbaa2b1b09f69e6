#pragma once
// The first-level tap hint: shown on level 1 until the player's first tap, once per installation
// (the flag "tap_tutorial" outlives the application). Anywhere else, or once tapped, its object is
// switched off as soon as it starts.

#include <memory>
#include <string>

#include "input/input.h"
#include "level/levels.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/prefs.h"

namespace Orvane::Splotter {

class TapHint final : public Platform::Component, public Platform::InjectedByMethod<TapHint> {
public:
    static constexpr const char* StoredKey = "tap_tutorial";

    std::string hintKey;              // authored: localisation key of the hint's text; empty keeps it
    Platform::Text* label = nullptr;  // authored, or the first text below the hint

    void Inject(Orvane::Input::IInputProvider& input, Levels::ILevelProvider& levels, Platform::PreferenceStore& store,
                Corvid::Localization::L10n& l10n);

protected:
    void Start() override;
    void OnDestroy() override { tap.Disconnect(); }

private:
    void OnFirstTap();

    Orvane::Input::IInputProvider* inputProvider = nullptr;
    Levels::ILevelProvider* levelProvider = nullptr;
    Platform::PreferenceStore* preferences = nullptr;
    Corvid::Localization::L10n* localization = nullptr;
    std::unique_ptr<Corvid::Utils::LocalStoredValue<bool>> hasShown;
    Platform::Connection tap;
};

}  // namespace Orvane::Splotter
