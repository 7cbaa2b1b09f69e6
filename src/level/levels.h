#pragma once
// The level framework: the current level, its state and the level flow signals.

#include "level/level.h"
#include "level/state/level_signals.h"
#include "level/state/level_state.h"
