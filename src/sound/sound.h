#pragma once
// Sounds, music and haptics: one-shot effects and one music track silenced through the mixer's
// "sound" and "music", haptics behind the "vibrations" switch, the GameSounds facade, the settings
// toggles (and their localized look) and the tap components.
//
// Rules: a switch acts on the mixer only (nothing stops or starts a source for it). Mute() nests and
// never writes a switch; the last Unmute() restores the switches as they are then, and effects asked
// for while muted make no object.

#include "sound/game_sounds.h"
#include "sound/settings_toggles.h"
#include "sound/sound_module.h"
#include "sound/sound_settings.h"
#include "sound/sounds.h"
#include "sound/vibrations.h"
