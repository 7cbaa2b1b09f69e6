#pragma once
// The window, OpenGL and sound-device backends: for the program and the GL tests alone; headless
// code never includes or links them.

#include "platform/audio/sdl/sdl_audio.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/render/sdl/gl_backend.h"
