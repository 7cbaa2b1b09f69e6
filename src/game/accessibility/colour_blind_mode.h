#pragma once
// Colour-blind mode: a stored switch beside sound, music and vibrations ("colour_blind"), and its
// toggle for the settings row. While it is on every palette colour also shows its symbol.

#include <memory>

#include "platform/prefs.h"
#include "sound/sound.h"

namespace Orvane::Splotter {

class IColourBlindMode {
public:
    virtual ~IColourBlindMode() = default;
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool enabled) = 0;
};

class ColourBlindMode final : public IColourBlindMode {
public:
    static constexpr const char* Key = "colour_blind";

    explicit ColourBlindMode(Platform::PreferenceStore& store) : stored(store, Key, false) {}

    bool Enabled() const override { return stored.Value(); }
    void Enabled(bool enabled) override { stored.SetValue(enabled); }

private:
    Corvid::Utils::LocalStoredValue<bool> stored;
};

// The settings row's toggle for the mode; not inverted: it shows "on" while the mode is on.
// The settings row's toggle for the mode; not inverted: it shows "on" while the mode is on.
using ColourBlindSettingsToggle =
    Corvid::Sounds::SwitchSettingsToggle<IColourBlindMode, Corvid::Sounds::SettingsType::ColourBlind,
                                         &IColourBlindMode::Enabled, &IColourBlindMode::Enabled, false>;

}  // namespace Orvane::Splotter
