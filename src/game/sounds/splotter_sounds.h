#pragma once
// The game's sounds: the framework's settings asset with the game's own effects added, and the
// GameSounds that plays them: a sound per kind of struck sector (a push, a division, a mix and a
// discolour each sound unlike a destroy), the level's end, and the music from the start. A strike,
// a miss, a win and a loss each vibrate with their own preset too (the vibration switch decides).

#include <map>

#include "game/config/splotter_config.h"
#include "game/explain/strike_kind.h"
#include "platform/di.h"
#include "sound/sound.h"

namespace Orvane::Splotter {

struct SplotterSoundSettings final : Corvid::Sounds::SoundSettings {
    std::map<StrikeKind, Corvid::Sounds::Audio> hits;  // one per kind of strike; a kind not listed is silent
    Corvid::Sounds::Audio levelCompleted;
    Corvid::Sounds::Audio levelFailed;
    Corvid::Sounds::HapticType hitVibro = Corvid::Sounds::HapticType::MediumImpact;        // any strike but a miss
    Corvid::Sounds::HapticType missVibro = Corvid::Sounds::HapticType::Warning;            // a ball that fails
    Corvid::Sounds::HapticType levelCompletedVibro = Corvid::Sounds::HapticType::Success;  // the win
    Corvid::Sounds::HapticType levelFailedVibro = Corvid::Sounds::HapticType::Failure;     // the loss
};
void from_json(const nlohmann::json& j, SplotterSoundSettings& settings);

class SplotterGameSounds final : public Corvid::Sounds::GameSounds {
public:
    SplotterGameSounds(Corvid::Sounds::ISounds& sounds, Corvid::Sounds::IVibrations& vibrations,
                       const SplotterSoundSettings& settings, const Corvid::AppEnvironment& environment,
                       Platform::SignalBus& bus);

    void Initialize() override;  // the framework's, then the music and the game's subscriptions

private:
    void OnStrike(StrikeKind kind);
    void OnLevelEnd(const Corvid::Sounds::Audio& sound, Corvid::Sounds::HapticType haptic);

    Platform::SignalBus& bus;
    const SplotterSoundSettings* soundData = nullptr;  // the settings, once initialised
    Platform::Connection sectorStruck;
    Platform::Connection levelCompleting;
    Platform::Connection levelFailing;
};

}  // namespace Orvane::Splotter
