#pragma once
// "Game.Flow": the start-up table bound to StartApp, the splash, scene switching, the loading dots,
// the version label and the wait for the game scene.
//
// Scenes over a run: "Splash" alone, then "Splash" + "Loader", then "Loader", then "Loader" + "Game"
// (active) for the rest of the run. "Loader" holds the container and is never unloaded.
//
// It sits above level/, configs/ and saves/, whose commands its table names. The StartApp row is the
// start-up order: splash, configs fetch, saves read, module start-up hooks, configs
// applied, save applied (the level number is known from here), saves unblocked, the game scene.

#include "flow/flow_components.h"
#include "flow/game_flow_installer.h"
#include "flow/game_started_awaiter.h"
#include "flow/scenes.h"
