#pragma once
// Audio: clips, sources, the mixer's decibel parameters, the sound device (silent without one) and
// haptics.

#include "platform/audio/audio.h"
