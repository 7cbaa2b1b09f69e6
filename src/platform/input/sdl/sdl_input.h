#pragma once
// The window's input events into the game: the UI canvas sees each pointer event first, and what it
// does not take goes to the input system. Mouse and the first finger are one pointer; the mouse
// events SDL makes up from touches are skipped so a tap is not counted twice.

#include <SDL.h>

namespace Platform {

void FeedSdlInputEvent(const SDL_Event& event);

}  // namespace Platform
