#pragma once
// An analytics event's parameters: named values of the few kinds the services understand, in the
// order the sender added them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Corvid::Analytics {

struct Decimal {
    double value = 0.0;  // an amount of money; services without decimals take it as a double
};
struct EnumValue {
    std::string name;  // an enumeration value travels by its name
};

using EventValue = std::variant<std::int32_t, std::int64_t, float, double, Decimal, std::string, bool, EnumValue>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

// The value's text: integers in digits, floating point in its shortest exact form with a point
// whatever the locale ("0.1", "100"), booleans "True"/"False", enumeration values by name.
std::string ToText(const EventValue& value);

// For services that take a dictionary as it is: numbers, texts and booleans as JSON, names as texts.
nlohmann::ordered_json ToJson(const EventParameters& parameters);

}  // namespace Corvid::Analytics
