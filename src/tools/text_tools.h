#pragma once
// Small functions for log texts and screen measures.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform {
class RectTransform;
class ScreenMetrics;
}

namespace Orvane::Tools {

// "<color={colour}>{text}</color>": a name ("green") or "#RRGGBB[AA]", as the log's rich text reads it.
std::string Colored(std::string_view text, std::string_view colour);
inline std::string Red(std::string_view text) { return Colored(text, "red"); }
inline std::string Green(std::string_view text) { return Colored(text, "green"); }
inline std::string Yellow(std::string_view text) { return Colored(text, "yellow"); }
inline std::string Blue(std::string_view text) { return Colored(text, "blue"); }

// Density-independent pixels, 160 to the inch as on Android; the screen's dots per inch decide.
float DensityScale(const Platform::ScreenMetrics& screen);
float DpToPixels(const Platform::ScreenMetrics& screen, float dp);
float PixelsToDp(const Platform::ScreenMetrics& screen, float pixels);

// A screen point as a point in `rect`, from its pivot, in its canvas's units.
glm::vec2 ScreenToRectPoint(const Platform::RectTransform& rect, glm::vec2 screenPoint);

}  // namespace Orvane::Tools
