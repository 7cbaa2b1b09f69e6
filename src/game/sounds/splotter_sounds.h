#pragma once
// The game's sounds: the framework's settings asset with the game's own effects added, and the
// GameSounds that plays them: a sound per kind of struck sector (a push, a division, a mix and a
// discolour each sound unlike a destroy), the level's end, and the music from the start.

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

    Platform::SignalBus& bus;
    const SplotterSoundSettings* soundData = nullptr;  // the settings, once initialised
    Platform::Connection sectorStruck;
    Platform::Connection levelCompleting;
    Platform::Connection levelFailing;
};

}  // namespace Orvane::Splotter
