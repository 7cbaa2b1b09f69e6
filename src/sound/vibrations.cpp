#include "sound/vibrations.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Corvid::Sounds {

void Vibrations::ApplySettings(bool defaultValue) {
    enabled = std::make_unique<Utils::LocalStoredValue<bool>>(store, "vibrations", defaultValue);
}

void Vibrations::Impact(HapticType preset) {
    if (Enabled()) haptics.PlayPreset(static_cast<int>(preset));
}

void Vibrations::Impact(float intensity, float sharpness) {
    if (Enabled()) haptics.PlayTransient(intensity, sharpness);
}

void Vibrations::Impact(float intensity, float sharpness, float duration) {
    // A device without continuous haptics falls back to no preset at all.
    if (Enabled()) haptics.PlayContinuous(intensity, sharpness, duration);
}

void Vibrations::Impact(const AdvancedVibration& v) {
    if (!Enabled()) return;
    // One description for every kind of actuator; a device that plays none of them falls back to a
    // light impact.
    haptics.PlayPattern(fmt::format(
        "ios {0}; android [{1}] amplitudes [{2}]; rumble [{3}] low [{4}] high [{5}]; fallback LightImpact", v.iosPattern,
        fmt::join(v.androidPattern, ", "), fmt::join(v.androidAmplitudes, ", "), fmt::join(v.rumblePattern, ", "),
        fmt::join(v.rumbleLowFrequency, ", "), fmt::join(v.rumbleHighFrequency, ", ")));
}

}  // namespace Corvid::Sounds
