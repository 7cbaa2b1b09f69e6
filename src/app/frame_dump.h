#pragma once
// A drawn frame written out as plain data (camera, light, every mesh with its vertices, every draw,
// the particles and the UI items in screen pixels), so a program of its own (bench/floor) can draw
// the same picture without the engine, and a line that counts what the frame holds.

#include <filesystem>
#include <string>

#include "platform/render.h"

namespace Splotter {

// The counts of `frame` as drawn into a picture `pixels` high: meshes, triangles, draw calls per
// pass, particles, UI items by kind and glyphs.
std::string DescribeFrame(const Platform::RenderFrame& frame, float pixelsHigh);

// `frame` as JSON into `file`, the UI in pixels of a picture of `pixels`; false (logged) when it
// cannot be written.
bool WriteFrameDump(const Platform::RenderFrame& frame, glm::ivec2 pixels, const std::filesystem::path& file);

}  // namespace Splotter
