#pragma once
// The window layer: screens and pop-ups opened by type on the scene's UI roots, each with its
// entrance and exit fader, and the small widgets screens carry.

#include "ui/faders/ui_fader.h"
