/*
 * Render cuts the runs into words, spaces and newlines, packs them into lines and repeats this at
 * smaller pixel sizes until the text fits or the minimum is reached. It then draws the chosen
 * lines into a surface as large as the text. Measuring and drawing share one font lookup and the
 * size left by the last attempt, so the text is drawn as it was measured.
 */
#include "platform/render/sdl/text_raster.h"

#include <algorithm>

#include "platform/log/log.h"

namespace Platform {
namespace {

// A stretch of one run that is never broken further; `run` indexes the vector given to Render,
// where colour and weight are looked up.
struct Piece {
    std::string text;
    size_t run;
    bool space;
    bool newline;
};

struct Segment {
    std::string text;
    size_t run;
    int x;
    int width;
};

struct Line {
    std::vector<Segment> segments;
    int width = 0;
};

// Cutting by byte leaves UTF-8 intact, because a space or newline byte never occurs inside a
// multi-byte character. The end of a run also ends a piece.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                pieces.push_back({"", r, false, true});
                ++i;
                continue;
            }
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
            pieces.push_back({t.substr(i, j - i), r, space, false});
            i = j;
        }
    }
    return pieces;
}

}  // namespace

TextRasterizer::TextRasterizer(std::filesystem::path fontsFolder) : folder(std::move(fontsFolder)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed before TTF_Quit; null entries are remembered failures.
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextRasterizer::Font(int pixelSize, bool bold) {
    auto key = std::pair{pixelSize, bold};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    auto path = folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !warned) {
        warned = true;
        Log::Error("Cannot open font " + path.string() + ": " + TTF_GetError());
    }
    // A failed open is stored as null too, so it is not tried again for that size and weight.
    fonts[key] = font;
    return font;
}

RasterText TextRasterizer::Render(const std::vector<TextRun>& runs, int pixelSize, glm::ivec2 box, TextAlignment alignment,
                                  bool wrap, int minPixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    minPixelSize = minPixelSize > 0 ? std::min(minPixelSize, pixelSize) : pixelSize;  // 0: never shrinks
    TTF_Font* regular = nullptr;
    auto fontOf = [&](size_t run) {
        // Regular stands in when the bold font cannot be opened. Both are captured by reference,
        // so each size attempt below changes the font returned here.
        TTF_Font* f = runs[run].bold ? Font(pixelSize, true) : regular;
        return f ? f : regular;
    };
    auto measure = [&](const std::string& text, size_t run) {
        int w = 0, h = 0;
        if (!text.empty()) TTF_SizeUTF8(fontOf(run), text.c_str(), &w, &h);
        return w;
    };
    auto layout = [&] {
        std::vector<Line> lines(1);
        for (auto& piece : Split(runs)) {
            if (piece.newline) {
                lines.emplace_back();
                continue;
            }
            int w = measure(piece.text, piece.run);
            Line* line = &lines.back();
            // Example with a 100 pixel box: a 60 pixel word and a 5 pixel space are followed by a
            // 40 pixel word; 105 is too wide, so the space goes and the word opens a new line. On
            // an empty line a word is kept however wide it is.
            if (wrap && !piece.space && !line->segments.empty() && line->width + w > box.x) {
                // Trailing spaces do not count towards the width of a wrapped line.
                while (!line->segments.empty() && line->segments.back().text.find_first_not_of(' ') == std::string::npos) {
                    line->width -= line->segments.back().width;
                    line->segments.pop_back();
                }
                lines.emplace_back();
                line = &lines.back();
            }
            // While wrapping, spaces straight after a newline are dropped; those that open the
            // first line stay.
            if (piece.space && line->segments.empty() && lines.size() > 1 && wrap) continue;
            line->segments.push_back({piece.text, piece.run, line->width, w});
            line->width += w;
        }
        return lines;
    };
    auto fits = [&](const std::vector<Line>& lines) {
        for (auto& l : lines)
            if (l.width > box.x) return false;
        return TTF_FontLineSkip(regular) * int(lines.size()) <= box.y;
    };

    std::vector<Line> lines;
    for (;; --pixelSize) {
        regular = Font(pixelSize, false);
        if (!regular) return {};
        lines = layout();
        // From 30 with a minimum of 28, sizes 30 and 29 have to fit, while 28 is accepted
        // regardless.
        if (pixelSize <= minPixelSize || fits(lines)) break;
    }

    int lineHeight = TTF_FontLineSkip(regular);
    int contentWidth = 0;
    for (auto& l : lines) contentWidth = std::max(contentWidth, l.width);
    int contentHeight = lineHeight * int(lines.size());
    // The surface holds only the text (empty box area costs fill rate when drawn); it sits in the
    // box by the alignment, and past the box's edges when the text overflows.
    glm::ivec2 size = glm::max(glm::ivec2(contentWidth, contentHeight), glm::ivec2(1));
    // Values count row by row through a three by three grid: 5 gives column 2, row 1. With a 100
    // pixel box and 140 pixels of text, a centred column gives an offset of -20.
    int column = int(alignment) % 3, row = int(alignment) / 3;  // 0 left/top, 1 centre, 2 right/bottom
    glm::ivec2 offset{(box.x - size.x) * column / 2, (box.y - size.y) * row / 2};

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return {};
    SDL_FillRect(target, nullptr, 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int lineX = (size.x - line.width) * column / 2;
        int y = int(li) * lineHeight;
        for (auto& seg : line.segments) {
            // Spaces draw nothing; their width is already part of the next segment's x.
            if (seg.text.find_first_not_of(' ') == std::string::npos) continue;
            const TextRun& run = runs[seg.run];
            auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            SDL_Color c{byte(run.color.r), byte(run.color.g), byte(run.color.b), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fontOf(seg.run), seg.text.c_str(), c);
            if (!glyphs) continue;
            // Over the clear target this blend multiplies colour by alpha: white at half alpha is
            // stored as about 128 in all four channels.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(glyphs, byte(run.color.a));
            SDL_Rect at{lineX + seg.x, y, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, target, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    return {target, offset};
}

}  // namespace Platform
