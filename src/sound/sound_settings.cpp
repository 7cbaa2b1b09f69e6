/*
 * Fills the sound settings from JSON and draws the pitch of an effect. ReadSoundSettings() reaches
 * the Audio and Music readers through its nested members, and both load their clip through
 * ReadClip() while parsing.
 */
#include "sound/sound_settings.h"

#include <algorithm>

namespace Corvid::Sounds {
namespace {

// A clip member is a resource path; a missing clip is logged by the loader and plays nothing.
void ReadClip(const nlohmann::json& j, std::shared_ptr<Platform::AudioClip>& clip) {
    const auto* member = Corvid::Configs::FindMember(j, "clip");
    // An absent or null member keeps the clip already there, while an empty path clears it.
    if (!member || member->is_null()) return;
    auto path = member->get<std::string>();
    clip = path.empty() ? nullptr : Platform::AudioClip::Load(path);
}

}  // namespace

float Audio::Pitch(std::minstd_rand& random) const {
    // Written as a negation so that equal, reversed and NaN bounds all return minPitch, because
    // the distribution needs ordered bounds. For example, 0.9 and 1.1 draw between the two, but
    // 1.2 and 1.0 give 1.2.
    if (!(maxPitch > minPitch)) return minPitch;
    return std::uniform_real_distribution<float>(minPitch, maxPitch)(random);
}

void from_json(const nlohmann::json& j, Audio& audio) {
    ReadClip(j, audio.clip);
    Corvid::Configs::ReadMember(j, "minPitch", audio.minPitch);
    Corvid::Configs::ReadMember(j, "maxPitch", audio.maxPitch);
    Corvid::Configs::ReadMember(j, "volume", audio.volume);
}

void from_json(const nlohmann::json& j, Music& music) {
    ReadClip(j, music.clip);
    Corvid::Configs::ReadMember(j, "volume", music.volume);
}

void ReadSoundSettings(const nlohmann::json& j, SoundSettings& settings) {
    Corvid::Configs::ReadMember(j, "iosDefaultSettings", settings.iosDefaultSettings);
    Corvid::Configs::ReadMember(j, "androidDefaultSettings", settings.androidDefaultSettings);
    Corvid::Configs::ReadMember(j, "masterMusicVolume", settings.masterMusicVolume);
    Corvid::Configs::ReadMember(j, "masterSoundsVolume", settings.masterSoundsVolume);
    Corvid::Configs::ReadMember(j, "music", settings.music);
    Corvid::Configs::ReadMember(j, "tap", settings.tap);
    Corvid::Configs::ReadMember(j, "tapVibro", settings.tapVibro);
}

}  // namespace Corvid::Sounds
