#pragma once
// Device input: the pointer, mouse buttons and keyboard (InputSystem) and the input-actions layer
// over them.

#include "platform/input/input_actions.h"
#include "platform/input/input_system.h"
