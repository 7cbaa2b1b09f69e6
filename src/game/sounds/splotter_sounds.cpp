/*
 * Turns gameplay signals into sounds. Initialize lets the framework set itself up, subscribes to
 * the hit and level-end signals and starts the music; from then on the handlers look up their
 * audio in the settings asset.
 */
#include "game/sounds/splotter_sounds.h"

#include "game/signals.h"
#include "level/levels.h"

namespace Orvane::Splotter {

void from_json(const nlohmann::json& j, SplotterSoundSettings& settings) {
    // The framework's part is read into the same object first, then the game's own fields.
    Corvid::Sounds::ReadSoundSettings(j, settings);
    Corvid::Configs::ReadMember(j, "hits", settings.hits);
    Corvid::Configs::ReadMember(j, "levelCompleted", settings.levelCompleted);
    Corvid::Configs::ReadMember(j, "levelFailed", settings.levelFailed);
}

SplotterGameSounds::SplotterGameSounds(Corvid::Sounds::ISounds& sounds, Corvid::Sounds::IVibrations& vibrations,
                                       const SplotterSoundSettings& settings, const Corvid::AppEnvironment& environment,
                                       Platform::SignalBus& bus)
    : GameSounds(sounds, vibrations, settings, environment), bus(bus) {}

void SplotterGameSounds::Initialize() {
    GameSounds::Initialize();
    // The base class holds the settings by their base type. The cast holds because the constructor
    // takes only SplotterSoundSettings. It comes before the subscriptions, whose handlers read
    // soundData.
    soundData = &static_cast<const SplotterSoundSettings&>(settings);
    hitProcessed = bus.Subscribe<HitProcessed>([this](const HitProcessed& hit) { OnHit(hit.result); });
    levelCompleting = bus.Subscribe<Levels::LevelCompleting>([this] { Play(soundData->levelCompleted); });
    levelFailing = bus.Subscribe<Levels::LevelFailing>([this] { Play(soundData->levelFailed); });
    Play(soundData->music);
}

void SplotterGameSounds::OnHit(HitResult result) {
    // Looked up with find, so a result without an entry plays nothing.
    if (auto it = soundData->hits.find(result); it != soundData->hits.end()) Play(it->second);
}

}  // namespace Orvane::Splotter
