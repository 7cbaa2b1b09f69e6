#pragma once
// Device input: the pointer, mouse buttons and keyboard (InputSystem), the input-actions layer
// over them, and the one path a pointer event takes into the game (UI first, then the queue).
//
// Every pointer event (the window's, the bot's, a replay's) goes through FeedPointer: the UI canvas
// first, and a press it takes is the UI's until release; the rest is applied at the start of the next
// frame's updates. A tap is a release within 0.2 s. Screen points have the origin bottom-left, y up.

#include "platform/input/input_actions.h"
#include "platform/input/input_system.h"
#include "platform/input/pointer_feed.h"
