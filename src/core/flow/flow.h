#pragma once
// "Game.Flow": the start-up table bound to StartApp, the splash, scene switching, the loading dots,
// the version label and the wait for the game scene.
//
// Scenes over a run: "Splash" alone, then "Splash" + "Loader", then "Loader", then "Loader" + "Game"
// (active) for the rest of the run. "Loader" holds the container and is never unloaded.
//
// Although its files sit in core/, this is its own library above level/ (splotter_flow). The StartApp
// row is the start-up order: splash, configs fetch, saves read, module start-up hooks, configs
// applied, save applied (the level number is known from here), saves unblocked, the game scene.

#include "core/flow/flow_components.h"
#include "core/flow/game_flow_installer.h"
#include "core/flow/game_started_awaiter.h"
#include "core/flow/scenes.h"
