#pragma once
// Device input: the pointer, mouse buttons and keyboard (InputSystem), the input-actions layer
// over them, and the one path a pointer event takes into the game (UI first, then the queue).

#include "platform/input/input_actions.h"
#include "platform/input/input_system.h"
#include "platform/input/pointer_feed.h"
