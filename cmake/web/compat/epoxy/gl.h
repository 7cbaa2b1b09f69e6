// The GL entry points for the WebAssembly build: WebGL2 is OpenGL ES 3.0, whose header the toolchain
// ships. The one name desktop GL has and ES lacks that the backend still mentions is defined here.
#pragma once

#include <GLES3/gl3.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1  // never handed to ES: the backend swaps the channels itself in this build
#endif
