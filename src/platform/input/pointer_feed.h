#pragma once
// One pointer event into the game exactly as a finger or the mouse gives it: the UI canvas sees it
// first, and only what the UI does not take is queued for the input system. The window's event feed
// and anything that taps on the player's behalf both go through here, so they share one path from
// the screen to the game.

#include <glm/glm.hpp>

#include <functional>

#include "platform/input/input_system.h"

namespace Platform {

enum class PointerPhase { Down, Move, Up };

// `screenPoint` is on the logical screen (origin bottom-left, y up). A press the UI takes is the
// UI's until release: neither its moves nor its release become a game tap or drag.
void FeedPointer(PointerDevice device, PointerPhase phase, glm::vec2 screenPoint);

// Sees every event FeedPointer is given, before the UI does: how a run's input is recorded. One
// observer at a time (setting one replaces the last; an empty function removes it); main thread.
using PointerFeedObserver = std::function<void(PointerDevice device, PointerPhase phase, glm::vec2 screenPoint)>;
void ObservePointerFeed(PointerFeedObserver observer);

}  // namespace Platform
