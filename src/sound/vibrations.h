#pragma once
// Haptic feedback through the device's haptics, behind the stored switch "vibrations": every impact
// does nothing while it is off.

#include <memory>

#include "platform/audio.h"
#include "platform/prefs.h"
#include "sound/sound_settings.h"

namespace Corvid::Sounds {

class IVibrations {
public:
    virtual ~IVibrations() = default;
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool enabled) = 0;
    virtual void Impact(HapticType preset) = 0;
    virtual void Impact(float intensity, float sharpness) = 0;
    virtual void Impact(float intensity, float sharpness, float duration) = 0;
    virtual void Impact(const AdvancedVibration& vibration) = 0;
    // Creates the stored switch with this default (first run).
    virtual void ApplySettings(bool enabled) = 0;
};

class Vibrations final : public IVibrations {
public:
    Vibrations(Platform::PreferenceStore& store, Platform::IHaptics& haptics) : store(store), haptics(haptics) {}

    bool Enabled() const override { return enabled && enabled->Value(); }
    void Enabled(bool value) override {
        if (enabled) enabled->SetValue(value);
    }
    void Impact(HapticType preset) override;
    void Impact(float intensity, float sharpness) override;
    void Impact(float intensity, float sharpness, float duration) override;
    void Impact(const AdvancedVibration& vibration) override;
    void ApplySettings(bool defaultValue) override;

private:
    Platform::PreferenceStore& store;
    Platform::IHaptics& haptics;
    std::unique_ptr<Utils::LocalStoredValue<bool>> enabled;  // "vibrations", from ApplySettings on
};

}  // namespace Corvid::Sounds
