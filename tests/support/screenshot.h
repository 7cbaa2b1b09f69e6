#pragma once
// The GL tests' one way to take a picture: the current frame rendered by a backend, saved as a PNG,
// kept under SPLOTTER_SCREENSHOTS=DIR when set (to look at), and read back as pixels to check.

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render.h"
#include "platform/sdl.h"

namespace Testing {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> data;  // RGBA rows from the top
    float pixelsPerUnit = 1.0f;       // picture pixels per logical screen unit when it was taken

    glm::ivec3 At(int x, int y) const {  // from the top-left corner; clamped to the picture
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        const unsigned char* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    glm::ivec3 At(glm::vec2 logical) const {  // a point of the logical screen, bottom-left origin
        return At(int(logical.x * pixelsPerUnit), int(float(h) - logical.y * pixelsPerUnit));
    }
};

// A colour written 0xRRGGBB, and whether two colours are within `tolerance` in every channel.
inline glm::ivec3 Hex(unsigned rgb) { return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}; }
inline bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 10) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// Renders the engine's current frame through `renderer` (whose LastFrame() a test may read after)
// into `folder`/`name`; an empty picture when it could not be written.
template <class P = Picture>
P Shoot(Platform::GlRenderBackend& backend, Platform::FrameRenderer& renderer, const std::filesystem::path& folder,
        const std::string& name) {
    renderer.Render();
    const auto path = folder / name;
    P picture;
    if (!backend.SaveScreenshot(path)) return picture;
    if (const char* dir = std::getenv("SPLOTTER_SCREENSHOTS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(path, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
    }
    int channels = 0;
    if (unsigned char* raw = stbi_load(path.c_str(), &picture.w, &picture.h, &channels, 4)) {
        picture.data.assign(raw, raw + size_t(picture.w) * size_t(picture.h) * 4);
        stbi_image_free(raw);
        picture.pixelsPerUnit = float(picture.w) / Platform::Screen::Width();
    }
    return picture;
}

template <class P = Picture>
P Shoot(Platform::GlRenderBackend& backend, const std::filesystem::path& folder, const std::string& name) {
    Platform::FrameRenderer renderer(backend);
    return Shoot<P>(backend, renderer, folder, name);
}

}  // namespace Testing
