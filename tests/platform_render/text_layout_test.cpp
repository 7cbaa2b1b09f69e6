// Text layout with the shipped font, without a window: wrapping, line breaks and alignment.

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/render/sdl/text_raster.h"

namespace {

using namespace Platform;

class TextLayout : public ::testing::Test {
protected:
    TextRasterizer text{Resources::DefaultRoot() / "fonts"};

    // Rows of the surface that hold any visible pixel, grouped into bands (lines of glyphs).
    static int InkBands(SDL_Surface* s) {
        int bands = 0;
        bool inBand = false;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            bool ink = false;
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w && !ink; ++x) ink = (row[x] >> 24) > 64;
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        SDL_UnlockSurface(s);
        return bands;
    }
};

TEST_F(TextLayout, WrapsAtTheBoxWidthAndBreaksAtNewlines) {
    struct Case {
        const char* text;
        bool wrap;
        int width;
        int lines;
    } cases[] = {
        {"one two three four five six", true, 2000, 1},
        {"one two three four five six", true, 200, 3},
        {"one two three four five six", false, 200, 1},  // runs past the box instead
        {"first\nsecond", false, 2000, 2},
        {"averyveryverylongwordthatcannotbreak", true, 100, 1},  // a word wider than the box stays whole
    };
    for (auto& c : cases) {
        RasterText r = text.Render({TextRun{c.text, glm::vec4(1), false}}, 32, {c.width, 400}, TextAlignment::TopLeft, c.wrap);
        ASSERT_NE(r.surface, nullptr) << c.text;
        EXPECT_EQ(InkBands(r.surface), c.lines) << c.text << " in " << c.width;
        if (c.wrap && c.lines > 1) {
            EXPECT_LE(r.surface->w, c.width) << c.text;
        }
        SDL_FreeSurface(r.surface);
    }
}

TEST_F(TextLayout, AlignmentPlacesTheTextInItsBox) {
    const glm::ivec2 box{600, 300};
    struct Case {
        TextAlignment alignment;
        int column, row;  // 0 start, 1 middle, 2 end
    } cases[] = {{TextAlignment::TopLeft, 0, 0}, {TextAlignment::Center, 1, 1}, {TextAlignment::BottomRight, 2, 2},
                 {TextAlignment::Top, 1, 0}, {TextAlignment::Left, 0, 1}};
    for (auto& c : cases) {
        RasterText r = text.Render({TextRun{"Hello", glm::vec4(1), false}}, 40, box, c.alignment, true);
        ASSERT_NE(r.surface, nullptr);
        EXPECT_EQ(r.offset.x, (box.x - r.surface->w) * c.column / 2) << int(c.alignment);
        EXPECT_EQ(r.offset.y, (box.y - r.surface->h) * c.row / 2) << int(c.alignment);
        SDL_FreeSurface(r.surface);
    }
}

}  // namespace
