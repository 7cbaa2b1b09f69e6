#pragma once
// The order of an object's members as a JSON text lists them.
//
// nlohmann's sorted object parses in O(n log n) but forgets the order; its insertion-ordered object
// looks every key up linearly while parsing, and its parser with a callback scans the parent object
// at the end of every member object — both quadratic over a long object. This pass reads the text
// once with the SAX interface, builds nothing, and lists the names, so a caller parses into a sorted
// object and restores the order from here: linear overall.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The member names of the object that is the value of the root object's member `member`, in text
// order, repeats included. A repeated `member` starts the list again (a parser keeps the last one).
// Malformed text gives what was read before the error; the real parse reports it.
std::vector<std::string> MemberOrderOf(std::string_view text, std::string_view member);

}  // namespace Platform
