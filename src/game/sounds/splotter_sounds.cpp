/*
 * Turns gameplay signals into sounds and vibrations chosen by the sound settings. Initialize
 * subscribes to struck sectors and to the two level endings, then starts the music; from then on
 * the signals drive the two handlers, which look up what to play at the moment a signal arrives.
 */
#include "game/sounds/splotter_sounds.h"

#include "game/game_modules.h"
#include "game/hits/hit_report.h"
#include "level/levels.h"

namespace Orvane::Splotter {

std::function<void(Corvid::AppContainer&)> SplotterSoundSettingsBinding() {
    return Corvid::Sounds::SoundModule::SettingsOf<SplotterSoundSettings>();
}

// The shared sound settings and the game's own members come from the same JSON object, side by
// side.
void from_json(const nlohmann::json& j, SplotterSoundSettings& settings) {
    Corvid::Sounds::ReadSoundSettings(j, settings);
    Corvid::Configs::ReadMember(j, "hits", settings.hits);
    Corvid::Configs::ReadMember(j, "levelCompleted", settings.levelCompleted);
    Corvid::Configs::ReadMember(j, "levelFailed", settings.levelFailed);
    Corvid::Configs::ReadMember(j, "hitVibro", settings.hitVibro);
    Corvid::Configs::ReadMember(j, "missVibro", settings.missVibro);
    Corvid::Configs::ReadMember(j, "levelCompletedVibro", settings.levelCompletedVibro);
    Corvid::Configs::ReadMember(j, "levelFailedVibro", settings.levelFailedVibro);
}

SplotterGameSounds::SplotterGameSounds(Corvid::Sounds::ISounds& sounds, Corvid::Sounds::IVibrations& vibrations,
                                       const SplotterSoundSettings& settings, const Corvid::AppEnvironment& environment,
                                       Platform::SignalBus& bus)
    : GameSounds(sounds, vibrations, settings, environment), bus(bus) {}

void SplotterGameSounds::Initialize() {
    GameSounds::Initialize();
    // The cast holds because the constructor accepts only SplotterSoundSettings. It comes before
    // the subscriptions, as their handlers dereference soundData.
    soundData = &static_cast<const SplotterSoundSettings&>(settings);
    // The handlers capture this, so no subscription may outlive the object.
    sectorStruck = bus.Subscribe<SectorStruck>([this](const SectorStruck& struck) { OnStrike(StrikeKindOf(struck)); });
    levelCompleting = bus.Subscribe<Levels::LevelCompleting>(
        [this] { OnLevelEnd(soundData->levelCompleted, soundData->levelCompletedVibro); });
    levelFailing = bus.Subscribe<Levels::LevelFailing>([this] { OnLevelEnd(soundData->levelFailed, soundData->levelFailedVibro); });
    Play(soundData->music);
}

void SplotterGameSounds::OnStrike(StrikeKind kind) {
    // A strike kind without an entry in hits plays no sound, yet the haptic below still runs: Fail
    // gives missVibro, any other kind hitVibro.
    if (auto it = soundData->hits.find(kind); it != soundData->hits.end()) Play(it->second);
    Haptic(kind == StrikeKind::Fail ? soundData->missVibro : soundData->hitVibro);
}

void SplotterGameSounds::OnLevelEnd(const Corvid::Sounds::Audio& sound, Corvid::Sounds::HapticType haptic) {
    Play(sound);
    Haptic(haptic);
}

}  // namespace Orvane::Splotter
