#pragma once
// Rendering: the backend interface with its headless implementation, the scene components that
// are drawn (mesh renderers with shared materials and property blocks, lights, the sky, the
// camera, particle systems) and the logical screen. The OpenGL backend is render/sdl/gl_backend.h.

#include "platform/render/backend.h"
#include "platform/render/components.h"
#include "platform/render/curves.h"
#include "platform/render/frame.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/pie_chart.h"
#include "platform/render/screen.h"
