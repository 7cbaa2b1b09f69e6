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
        // A band begins at an inked row that follows a blank one, so rows blank, ink, ink, blank,
        // ink count as two. Alpha is taken from the top byte of a 32-bit pixel, and values up to
        // 64 are ignored so faint smoothing at glyph edges cannot join two lines.
        int bands = 0;
        bool inBand = false;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            bool ink = false;
            // Rows are stepped by the pitch in bytes, since a surface may pad its rows beyond the
            // visible width.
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
        // The width is checked only for text that really wrapped. The unbreakable word is one line
        // and may be wider than its box.
        if (c.wrap && c.lines > 1) {
            EXPECT_LE(r.surface->w, c.width) << c.text;
        }
        // The caller owns the rendered surface and must free it on each pass.
        SDL_FreeSurface(r.surface);
    }
}

TEST_F(TextLayout, AMinimumSizeShrinksATextThatDoesNotFitToTheLargestSizeThatDoes) {
    const std::string longText = "Нажмите, чтобы играть";  // wider than the box at 60 px, on one line or three
    const glm::ivec2 box{440, 100};
    struct Case {
        const char* name;
        std::string text;
        int minPixelSize;
        bool fits;     // the drawn text lies inside the box
        bool shrunk;   // drawn below its size
    } cases[] = {
        {"no minimum: spills", longText, 0, false, false},
        {"room to shrink: fits", longText, 24, true, true},
        {"a floor too high: the floor, still spilling", longText, 56, false, true},
        {"a text that fits keeps its size", "Tap to play", 24, true, false},
    };
    // The short text is first drawn without a minimum size, which gives the height that the last
    // case must keep.
    RasterText full = text.Render({TextRun{"Tap to play", glm::vec4(1), true}}, 60, box, TextAlignment::Center, true);
    ASSERT_NE(full.surface, nullptr);
    const int fullHeight = full.surface->h;
    SDL_FreeSurface(full.surface);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        RasterText r = text.Render({TextRun{c.text, glm::vec4(1), true}}, 60, box, TextAlignment::Center, true, c.minPixelSize);
        ASSERT_NE(r.surface, nullptr);
        // This measures the whole surface, not just its ink, against the box of 440 by 100.
        const bool inside = r.surface->w <= box.x && r.surface->h <= box.y;
        EXPECT_EQ(inside, c.fits) << r.surface->w << "x" << r.surface->h;
        // The long text wraps to three lines at 60 px, so fewer than three bands reveals a smaller
        // size. With a floor of 56 it shrinks, but still does not fit. The short text stays on one
        // line either way, so its surface height is compared instead.
        if (c.text == longText) EXPECT_EQ(InkBands(r.surface) < 3, c.shrunk) << "shrinking keeps it on fewer lines";
        else EXPECT_EQ(r.surface->h < fullHeight, c.shrunk);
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
        // The free space is multiplied by 0, 1 or 2 and then halved. A surface 100 wide in the 600
        // box would start at 0, 250 or 500. Multiplying first keeps the end position exact when
        // the free space is odd; only the middle one rounds.
        EXPECT_EQ(r.offset.x, (box.x - r.surface->w) * c.column / 2) << int(c.alignment);
        EXPECT_EQ(r.offset.y, (box.y - r.surface->h) * c.row / 2) << int(c.alignment);
        SDL_FreeSurface(r.surface);
    }
}

}  // namespace
