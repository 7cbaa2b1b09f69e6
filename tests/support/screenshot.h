#pragma once
// The GL tests' one way to take a picture: the current frame rendered by a backend, saved as a PNG,
// kept under SPLOTTER_SCREENSHOTS=DIR when set (to look at), and read back as pixels to check.

#include <stb_image.h>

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

    glm::ivec3 At(int x, int y) const {  // from the top-left corner
        const unsigned char* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Renders the engine's current frame through `backend` into `folder`/`name`; an empty picture when
// it could not be written.
template <class P = Picture>
P Shoot(Platform::GlRenderBackend& backend, const std::filesystem::path& folder, const std::string& name) {
    Platform::FrameRenderer renderer(backend);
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
    }
    return picture;
}

}  // namespace Testing
