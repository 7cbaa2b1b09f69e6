#pragma once
// Rendering: the backend interface with its headless implementation, the scene components that
// are drawn (mesh renderers with shared materials and property blocks, lights, the sky, the camera,
// particle systems, the pie-chart kit), the frame gathered for a backend, the logical screen, and the
// authorable presentation component types. The OpenGL backend is in platform/sdl.h.
//
// Headless code and tests never link GL: the headless backend gathers nothing. The logical screen
// is the 720x1280 reference grown along the window's longer side, never letter-boxed; the camera
// frames the same world inside the safe area. Opaque meshes draw first, see-through ones after,
// farthest first, without depth writes.

#include "platform/render/backend.h"
#include "platform/render/component_types.h"
#include "platform/render/components.h"
#include "platform/render/curves.h"
#include "platform/render/frame.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/pie_chart.h"
#include "platform/render/quality.h"
#include "platform/render/screen.h"
