#pragma once
// Input: pointer events, taps, drags and swipes for the game, from the device's input actions.
//
//   provider.OnTap().Subscribe([&](glm::vec2 at) { weapon.Shoot(); });
//
// Everything runs on the main thread while the frame's input is applied.

#include "input/input_commands.h"
#include "input/input_installer.h"
#include "input/input_provider.h"
