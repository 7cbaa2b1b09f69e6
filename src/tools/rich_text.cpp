/*
 * Builds the colour tag by inserting both strings exactly as given.
 */
#include "tools/rich_text.h"

#include <fmt/format.h>

namespace Orvane::Tools {

std::string Colored(std::string_view text, std::string_view colour) { return fmt::format("<color={0}>{1}</color>", colour, text); }

}  // namespace Orvane::Tools
