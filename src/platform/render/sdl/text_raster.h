#pragma once
// Lays out and rasterises rich text with SDL2_ttf into one surface: words wrap greedily at the box
// width, lines align inside the box, each run keeps its colour and weight. The surface holds
// premultiplied colour (the blend of glyphs onto a clear surface), ready for a premultiplied blend.

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/canvas/canvas.h"

namespace Platform {

struct RasterText {
    SDL_Surface* surface = nullptr;  // owned by the caller (SDL_FreeSurface)
    glm::ivec2 offset{0};            // surface's top-left relative to the box's top-left, pixels (y down)
};

class TextRasterizer {
public:
    // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in `fontsFolder`.
    explicit TextRasterizer(std::filesystem::path fontsFolder);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // With `minPixelSize` below `pixelSize`, the largest size from `pixelSize` down to it whose
    // layout fits the box (the smallest when none does).
    RasterText Render(const std::vector<TextRun>& runs, int pixelSize, glm::ivec2 box, TextAlignment alignment, bool wrap,
                      int minPixelSize = 0);

private:
    TTF_Font* Font(int pixelSize, bool bold);

    std::filesystem::path folder;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    bool warned = false;
};

}  // namespace Platform
