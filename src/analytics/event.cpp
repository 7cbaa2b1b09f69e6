/*
 * Converts parameter values for the platforms, either one at a time into text or as a whole list
 * into a JSON object.
 */
#include "analytics/event.h"

#include <fmt/format.h>

namespace Corvid::Analytics {

namespace {

// Merges several lambdas into one callable, so overload resolution picks the handler by the type
// the variant holds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string ToText(const EventValue& value) {
    // Integers, float and double reach the generic handler. An int32 of 1 prefers it to the bool
    // handler, which would need a conversion, so 1 gives "1" while true gives "True".
    return std::visit(Overloaded{
                          [](const std::string& v) { return v; },
                          [](bool v) { return std::string(v ? "True" : "False"); },
                          [](const EnumValue& v) { return v.name; },
                          [](const Decimal& v) { return fmt::format("{}", v.value); },
                          [](auto v) { return fmt::format("{}", v); },  // fmt ignores the locale
                      },
                      value);
}

nlohmann::ordered_json ToJson(const EventParameters& parameters) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A repeated name overwrites the earlier value but keeps its place: a=1, b=2, a=3 gives
    // {"a":3,"b":2}.
    for (auto& [name, value] : parameters)
        out[name] = std::visit(Overloaded{
                                   [](const EnumValue& v) { return nlohmann::ordered_json(v.name); },
                                   [](const Decimal& v) { return nlohmann::ordered_json(v.value); },
                                   [](const auto& v) { return nlohmann::ordered_json(v); },
                               },
                               value);
    return out;
}

}  // namespace Corvid::Analytics
