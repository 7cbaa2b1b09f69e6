#include "wallet/amount.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace Corvid::Currencies {
namespace {

// Halves to even, whatever the floating-point rounding mode of the thread.
double RoundHalfEven(double x) {
    double rounded = std::round(x);  // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
    return rounded;
}

constexpr const char* Suffixes[] = {"", "k", "M", "B", "T", "P", "E", "Z", "Y", "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};
constexpr int SuffixCount = static_cast<int>(std::size(Suffixes));

// The thousands form of a value of at least 1000.
std::string Compact(double value) {
    int n = 0;
    while (RoundHalfEven(value) >= 1000.0 && n < SuffixCount) {
        value /= 1000.0;
        ++n;
    }
    if (n >= SuffixCount) return "Infinity";
    return fmt::format("{:.2f}{}", RoundHalfEven(value * 100.0) / 100.0, Suffixes[n]);
}

}  // namespace

Amount::Amount(double value) : value(value) {
    if (!std::isfinite(value)) throw std::invalid_argument(fmt::format("An amount must be a finite number, not {}", value));
}

Amount Amount::operator+(Amount other) const {
    double sum = value + other.value;
    if (!std::isfinite(sum)) throw std::overflow_error(fmt::format("Amount overflow: {} + {}", value, other.value));
    return Amount(sum);
}

Amount Amount::operator-(Amount other) const {
    double difference = value - other.value;
    if (!std::isfinite(difference))
        throw std::overflow_error(fmt::format("Amount overflow: {} - {}", value, other.value));
    return Amount(difference);
}

#ifdef __EMSCRIPTEN__
// The WebAssembly build's C++ library (version 13) declares std::strong_order for doubles but has no
// body for it: the IEEE total order it stands for, on the bit patterns (negatives reversed).
std::strong_ordering Amount::operator<=>(const Amount& other) const {
    auto key = [](double x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);  // no std::bit_cast in that library either
        return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
    };
    return key(value) <=> key(other.value);
}
#else
std::strong_ordering Amount::operator<=>(const Amount& other) const { return std::strong_order(value, other.value); }
#endif

std::string Amount::ToString() const {
    if (value < 1000.0) {
        double whole = std::trunc(value);
        // Only a large debt leaves the 32-bit range; it reads as the compact form of what is owed.
        if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min())) return fmt::format("-{}", Compact(-value));
        return std::to_string(static_cast<std::int32_t>(whole));
    }
    return Compact(value);
}

}  // namespace Corvid::Currencies
