#pragma once
// Sounds, music and haptics: one-shot effects and one music track silenced through the mixer's
// "sound" and "music", haptics behind the "vibrations" switch, the GameSounds facade, the settings
// toggles (and their localized look) and the tap components.

#include "sound/game_sounds.h"
#include "sound/localized_settings_toggle.h"
#include "sound/settings_toggles.h"
#include "sound/sound_module.h"
#include "sound/sound_settings.h"
#include "sound/sounds.h"
#include "sound/sounds_view.h"
#include "sound/tap_components.h"
#include "sound/vibrations.h"
