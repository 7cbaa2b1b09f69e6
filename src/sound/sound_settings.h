#pragma once
// The sound module's authored values: default switches per platform, master levels, the music track,
// the default tap and its haptic. Clips are resource paths ("Sounds/tap"), loaded when the asset is.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "configs/configs.h"
#include "core/core.h"
#include "platform/audio.h"
#include "platform/di.h"

namespace Corvid::Sounds {

// The device's haptic presets, in the order the haptics back-end numbers them.
enum class HapticType : int {
    Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4,
    MediumImpact = 5, HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9,
};
CORVID_CONFIG_ENUM(HapticType, {HapticType::Selection, "Selection"}, {HapticType::Success, "Success"},
                   {HapticType::Warning, "Warning"}, {HapticType::Failure, "Failure"},
                   {HapticType::LightImpact, "LightImpact"}, {HapticType::MediumImpact, "MediumImpact"},
                   {HapticType::HeavyImpact, "HeavyImpact"}, {HapticType::RigidImpact, "RigidImpact"},
                   {HapticType::SoftImpact, "SoftImpact"}, {HapticType::None, "None"})

struct SoundsAvailabilitySettings {
    bool musicEnabled = true;
    bool soundEnabled = true;
    bool vibrationEnabled = true;
};
CORVID_CONFIG_JSON(SoundsAvailabilitySettings, musicEnabled, soundEnabled, vibrationEnabled)

// One effect with its level and a pitch range; every Pitch() draws a new pitch from it with the
// caller's generator (the game sounds own one, so nothing random is global).
struct Audio {
    std::shared_ptr<Platform::AudioClip> clip;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float volume = 1.0f;

    float Pitch(std::minstd_rand& random) const;
};
void from_json(const nlohmann::json& j, Audio& audio);

struct Music {
    std::shared_ptr<Platform::AudioClip> clip;
    float volume = 1.0f;
};
void from_json(const nlohmann::json& j, Music& music);

struct Vibration {
    float intensity = 0.0f;
    float sharpness = 0.0f;
};
CORVID_CONFIG_JSON(Vibration, intensity, sharpness)

struct ContinuousVibration : Vibration {
    float duration = 0.0f;  // seconds
};
CORVID_CONFIG_JSON(ContinuousVibration, intensity, sharpness, duration)

// A pattern for each kind of actuator: the iOS pattern text (a resource path), the Android wave form
// and the gamepad rumble.
struct AdvancedVibration {
    std::string iosPattern;
    std::vector<long long> androidPattern;      // milliseconds, off and on in turn
    std::vector<int> androidAmplitudes;         // 0..255, one per step
    std::vector<long long> rumblePattern;       // milliseconds
    std::vector<float> rumbleLowFrequency;      // 0..1, one per step
    std::vector<float> rumbleHighFrequency;     // 0..1, one per step
};
CORVID_CONFIG_JSON(AdvancedVibration, iosPattern, androidPattern, androidAmplitudes, rumblePattern, rumbleLowFrequency,
                   rumbleHighFrequency)

struct SoundSettings : Platform::SettingsAsset {
    SoundsAvailabilitySettings iosDefaultSettings;
    SoundsAvailabilitySettings androidDefaultSettings;
    float masterMusicVolume = 1.0f;   // 0..1
    float masterSoundsVolume = 1.0f;  // 0..1
    Corvid::Sounds::Music music;
    Audio tap;
    HapticType tapVibro = HapticType::Selection;

    // The defaults of the platform this build runs as: iOS has its own, everything else Android's.
    const SoundsAvailabilitySettings& CurrentPlatformDefaultSettings(Corvid::PlatformType platform) const {
        return platform == Corvid::PlatformType::IOS ? iosDefaultSettings : androidDefaultSettings;
    }
};
void ReadSoundSettings(const nlohmann::json& j, SoundSettings& settings);
inline void from_json(const nlohmann::json& j, SoundSettings& settings) { ReadSoundSettings(j, settings); }

}  // namespace Corvid::Sounds
