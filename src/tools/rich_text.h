#pragma once
// Colour tags for log texts, as the log's rich text reads them.

#include <string>
#include <string_view>

namespace Orvane::Tools {

// "<color={colour}>{text}</color>": a name ("green") or "#RRGGBB[AA]".
std::string Colored(std::string_view text, std::string_view colour);
inline std::string Red(std::string_view text) { return Colored(text, "red"); }
inline std::string Green(std::string_view text) { return Colored(text, "green"); }
inline std::string Yellow(std::string_view text) { return Colored(text, "yellow"); }
inline std::string Blue(std::string_view text) { return Colored(text, "blue"); }

}  // namespace Orvane::Tools
